#pragma once
// SoundType: whether a foot's step sounds are flat or placed in the scene. Its value is the audio
// source's spatial blend.

#include <string_view>
#include <utility>

#include "engine/reflect/FieldCodec.h"

namespace game {

enum class SoundType : int32_t { TwoDimensionSound = 0, ThreeDimensionSound = 1 };

inline float SpatialBlend(SoundType type) { return static_cast<float>(static_cast<int32_t>(type)); }

}  // namespace game

template <>
struct engine::EnumNames<game::SoundType> {
  static constexpr std::pair<game::SoundType, std::string_view> kValues[] = {
      {game::SoundType::TwoDimensionSound, "TwoDimensionSound"}, {game::SoundType::ThreeDimensionSound, "ThreeDimensionSound"}};
};
