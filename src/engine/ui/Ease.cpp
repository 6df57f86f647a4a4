/*
 * Builds the easing curves from their "in" forms: an out curve is the in curve turned round, 1 -
 * in(1 - t), and an in-out curve joins a half-size copy of each at t = 0.5.
 */
#include "engine/ui/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/math/Math.h"

namespace engine {
namespace {

constexpr float kBack = 1.70158f;  // the customary overshoot, about 10%
// InOut halves the curve it is given, so this larger constant overshoots by about 20% to leave
// about 10%.
constexpr float kBackInOut = kBack * 1.525f;

// With InQuad, t = 0.25 gives 0.25 * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float InOut(float t, float (*in)(float)) { return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f; }

float InSine(float t) { return 1.0f - std::cos(t * std::numbers::pi_v<float> * 0.5f); }
float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InBack(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }
float InBackInOut(float t) { return t * t * ((kBackInOut + 1.0f) * t - kBackInOut); }

}  // namespace

float Eased(Ease ease, float t) {
  t = Clamp01(t);
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return 1.0f - InSine(u);
    case Ease::InOutSine: return InOut(t, InSine);
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return 1.0f - InQuad(u);
    case Ease::InOutQuad: return InOut(t, InQuad);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return 1.0f - InCubic(u);
    case Ease::InOutCubic: return InOut(t, InCubic);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return 1.0f - InBack(u);
    case Ease::InOutBack: return InOut(t, InBackInOut);
  }
  // Reached only by a value outside the enum, which then acts as Linear.
  return t;
}

}  // namespace engine
