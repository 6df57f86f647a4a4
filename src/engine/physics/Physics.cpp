/*
 * Forwards each query to the physics world belonging to the given World, looked up anew on every
 * call, and supplies a plain answer when there is none.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const World& world, Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
  const PhysicsWorld* physics = PhysicsWorld::Of(world);
  // Without a physics world this returns false and leaves hit untouched.
  return physics && physics->Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const World& world, Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
  RaycastHit ignored;
  return Raycast(world, origin, direction, ignored, maxDistance, layerMask, triggers);
}

Vec3 Physics::Gravity(const World& world) {
  const PhysicsWorld* physics = PhysicsWorld::Of(world);
  return physics ? physics->Gravity() : Vec3(0.0f);
}

}  // namespace engine
