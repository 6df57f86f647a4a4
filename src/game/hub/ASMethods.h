#pragma once
// ASMethods: stateless helpers shared by the game's components.

#include <cmath>
#include <span>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
}

namespace game {

class ASMethods {
 public:
  // `target` takes the world position and rotation of `AlighTo`, together.
  static void Align(engine::Transform& target, const engine::Transform& AlighTo);

  // Frame-rate-independent damping: source + (target - source) * k, k = 1 - e^(-speed*dt) in 0..1.
  static float Damp(float source, float target, float speed, float dt);
  static engine::Vec3 Damp(engine::Vec3 source, engine::Vec3 target, float speed, float dt);

  // Turns `t` about the world vertical toward `target`'s horizontal direction (pitch and roll 0);
  // a target at `t`'s own position gives the identity rotation.
  static void LookAt(engine::Vec3 target, engine::Transform& t);
  // Part of the way there: slerp by 1 - e^(-deltaTime * Smoothness), with the frame time of the
  // world `t` is in.
  static void LookAt(engine::Vec3 target, engine::Transform& t, float Smoothness);

  // The element nearest to the reference; of equally near ones the first; empty entries are
  // skipped. Absent for an empty array.
  static engine::Transform* GetClosestTranfrom(std::span<const engine::Ref<engine::Transform>> obj,
                                               const engine::Transform& from);
  static engine::Transform* GetClosestTranfrom(std::span<const engine::Ref<engine::Transform>> obj, engine::Vec3 from);
  // The transform of the nearest collider.
  static engine::Transform* GetClosestTranfrom(std::span<const engine::Ref<engine::Collider>> obj,
                                               const engine::Transform& from);

  template <class T>
  static T BoolCondition(bool Condition, T p, T n) {
    return Condition ? p : n;
  }

  // The heading rotation toward `target` from `position` (yaw only).
  static engine::Quat Heading(engine::Vec3 target, engine::Vec3 position);
};

}  // namespace game
