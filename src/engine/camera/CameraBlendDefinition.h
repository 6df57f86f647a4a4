#pragma once
// CameraBlendDefinition: how the camera brain moves from one live camera to the next. A style
// gives the shape of the move over `time` seconds; Cut switches at once (as does a time of 0).
//
//   Linear     even speed                 EaseInOut  slow start and end (smoothstep)
//   EaseIn     slow start (quadratic)     EaseOut    slow end (quadratic)
//   HardIn     slower start (cubic)       HardOut    slower end (cubic)
//   Custom     `customCurve`: [progress, weight] points, progress ascending in 0..1, joined by
//              straight lines and held flat outside them; an empty curve is Linear
//
// In scene data it is a map: {style: EaseInOut, time: 2}.

#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear, Custom };

template <>
struct EnumNames<CameraBlendStyle> {
  static constexpr std::pair<CameraBlendStyle, std::string_view> kValues[] = {
      {CameraBlendStyle::Cut, "Cut"},         {CameraBlendStyle::EaseInOut, "EaseInOut"},
      {CameraBlendStyle::EaseIn, "EaseIn"},   {CameraBlendStyle::EaseOut, "EaseOut"},
      {CameraBlendStyle::HardIn, "HardIn"},   {CameraBlendStyle::HardOut, "HardOut"},
      {CameraBlendStyle::Linear, "Linear"},   {CameraBlendStyle::Custom, "Custom"}};
};

struct CameraBlendDefinition {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2.0f;
  std::vector<Vec2> customCurve;

  // Whether a change of live camera under this definition is immediate.
  bool IsCut() const { return style == CameraBlendStyle::Cut || time <= 0.0f; }
  // The weight of the new camera (0..1 for the built-in styles) after `progress` (clamped to
  // 0..1) of the blend's time.
  float Weight(float progress) const;
  bool operator==(const CameraBlendDefinition&) const = default;

  static void Reflect(TypeBuilder<CameraBlendDefinition>& t);
};

}  // namespace engine
