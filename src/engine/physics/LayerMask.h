#pragma once
// LayerMask: a set of the 32 object layers, one bit per layer (bit n = layer n). Converts to and
// from the plain mask the physics queries take.
//
// Scene data names the layers: `GroundMask: [Default, Ground]`, numbers for unnamed layers
// (`[0, 9]`), `Everything`, `Nothing` (or an empty list). Names are those of the world being
// loaded into; an unknown layer name fails loading with the file, line and field. Written back,
// the engine's layers (0..7) are named and the project's go by number: project names belong to
// a World, and writing has none at hand.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/reflect/FieldCodec.h"

namespace engine {

class Layers;

struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t bits) : value(bits) {}
  constexpr operator uint32_t() const { return value; }

  // Unknown names are left out (Layers::GetMask).
  static LayerMask FromNames(const Layers& layers, std::initializer_list<std::string_view> names);
  // [Limit: 0..31] Out-of-range layers are never contained.
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
};

template <>
struct FieldCodec<LayerMask> {
  static std::string TypeName() { return "LayerMask"; }
  static void Read(const ContentNode& n, LayerMask& out, LoadContext& ctx);
  static ContentNode Write(const LayerMask& v);
};

}  // namespace engine
