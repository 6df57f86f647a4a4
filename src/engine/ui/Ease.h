#pragma once
// Easing curves for tweens: how a tween's progress (0..1 of its time) maps to progress along its
// values. Every curve starts at 0 and ends at 1; the Back curves overshoot in between.

#include <string_view>
#include <utility>

#include "engine/reflect/ReflectFwd.h"

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
};

template <>
struct EnumNames<Ease> {
  static constexpr std::pair<Ease, std::string_view> kValues[] = {
      {Ease::Linear, "Linear"},       {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
      {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
      {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
      {Ease::InOutCubic, "InOutCubic"}, {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},
      {Ease::InOutBack, "InOutBack"},
  };
};

// `t` is clamped to 0..1.
float Eased(Ease ease, float t);

}  // namespace engine
