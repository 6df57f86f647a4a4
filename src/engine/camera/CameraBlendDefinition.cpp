/*
 * Turns the elapsed share of a blend into the weight of the new camera. Progress is clamped first,
 * then shaped by a fixed polynomial or by the custom curve.
 */
#include "engine/camera/CameraBlendDefinition.h"

#include "engine/reflect/Reflection.h"

namespace engine {

namespace {
float CurveWeight(const std::vector<Vec2>& curve, float t) {
  if (curve.empty()) return t;
  if (t <= curve.front().x) return curve.front().y;
  for (size_t i = 1; i < curve.size(); ++i) {
    const Vec2 a = curve[i - 1];
    const Vec2 b = curve[i];
    // The first point at or beyond t closes the segment: between (0, 0) and (0.5, 0.8), t = 0.25
    // gives 0.4. Two points sharing an x make a step, with t exactly there taking the earlier y.
    if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
  }
  return curve.back().y;
}
}  // namespace

float CameraBlendDefinition::Weight(float progress) const {
  const float t = Clamp01(progress);
  // The Out styles are the In styles mirrored through u: at t = 0.25 EaseIn gives 0.0625, while
  // EaseOut gives 1 - 0.75 * 0.75 = 0.4375.
  const float u = 1.0f - t;
  switch (style) {
    case CameraBlendStyle::Cut: return 1.0f;
    case CameraBlendStyle::EaseInOut: return t * t * (3.0f - 2.0f * t);
    case CameraBlendStyle::EaseIn: return t * t;
    case CameraBlendStyle::EaseOut: return 1.0f - u * u;
    case CameraBlendStyle::HardIn: return t * t * t;
    case CameraBlendStyle::HardOut: return 1.0f - u * u * u;
    case CameraBlendStyle::Linear: return t;
    case CameraBlendStyle::Custom: return CurveWeight(customCurve, t);
  }
  return t;
}

void CameraBlendDefinition::Reflect(TypeBuilder<CameraBlendDefinition>& t) {
  t.about("How the camera brain moves from one live camera to the next")
      .field("style", &CameraBlendDefinition::style)
      .about("Shape of the move: Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear or Custom")
      .field("time", &CameraBlendDefinition::time).about("Length of the move; 0 cuts").unit("s").range(0.0f, 60.0f)
      .field("customCurve", &CameraBlendDefinition::customCurve)
      .about("For Custom: [progress, weight] points with progress ascending from 0 to 1");
}

}  // namespace engine
