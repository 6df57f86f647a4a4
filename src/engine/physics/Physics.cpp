#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
  const PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

Vec3 Physics::Gravity() {
  const PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->Gravity() : Vec3(0.0f);
}

}  // namespace engine
