#pragma once
// What a ray hit.

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
  Vec3 point{0.0f};     // world space, on the collider's surface
  Vec3 normal{0.0f};    // world space, unit length, facing the ray's origin
  float distance = 0.0f;  // metres from the ray's origin to `point`
  Ref<Collider> collider;  // absent once the collider is destroyed
};

}  // namespace engine
