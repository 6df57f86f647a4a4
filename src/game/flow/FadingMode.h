#pragma once
// FadingMode: which way the screen overlay goes. Its value is also the overlay's target alpha.

#include <string_view>
#include <utility>

#include "engine/reflect/FieldCodec.h"

namespace game {

enum class FadingMode : int32_t { FadeOut = 0, FadeIn = 1 };

inline float TargetAlpha(FadingMode mode) { return static_cast<float>(static_cast<int32_t>(mode)); }

}  // namespace game

template <>
struct engine::EnumNames<game::FadingMode> {
  static constexpr std::pair<game::FadingMode, std::string_view> kValues[] = {{game::FadingMode::FadeOut, "FadeOut"},
                                                                             {game::FadingMode::FadeIn, "FadeIn"}};
};
