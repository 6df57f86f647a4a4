#pragma once
// Exact ray tests against the shapes colliders are made of (boxes, spheres, capsules, and the
// compounds of them that bodies carry), in place of Bullet's general convex cast, which finds the
// same hits by iteration at several times the cost. A ray starting inside a shape does not hit it.

#include <optional>

#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace engine {

struct RayShapeHit {
  btScalar fraction = 0;  // along the ray, 0 at its start, 1 at its end
  btVector3 normal;       // world space, unit length, facing the ray
  int child = -1;         // for a compound, the index of the child shape hit
};

// The ray from `from` to `to` (world space) against `shape` posed at `pose`; nothing when it misses,
// starts inside, or the shape is of another kind.
std::optional<RayShapeHit> RayTestShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                                        const btVector3& to);

}  // namespace engine
