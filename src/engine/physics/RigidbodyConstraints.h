#pragma once
// Per-axis freezes of a rigid body, in world axes. Combine with | and clear with & ~:
//   body.constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
//   body.constraints &= ~RigidbodyConstraints::FreezePositionY;
// Scene data names the flags: `constraints: [FreezeRotation, FreezePositionY]` (or one name).

#include <cstdint>
#include <string>

#include "engine/reflect/FieldCodec.h"

namespace engine {

enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a | b; }
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a & b; }
// True when every flag of `flags` is set in `set`.
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) == flags; }
// Per world axis: 1 where the body may move (or turn), 0 where it is frozen.
Vec3 FreePositionAxes(RigidbodyConstraints c);
Vec3 FreeRotationAxes(RigidbodyConstraints c);

template <>
struct FieldCodec<RigidbodyConstraints> {
  static std::string TypeName() { return "RigidbodyConstraints"; }
  static void Read(const ContentNode& n, RigidbodyConstraints& out, LoadContext& ctx);
  static ContentNode Write(const RigidbodyConstraints& v);
};

}  // namespace engine
