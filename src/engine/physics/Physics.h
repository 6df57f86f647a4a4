#pragma once
// Physics: a World's physics queries for game code, over PhysicsWorld::Of(world). In a world
// without a PhysicsWorld every query misses.
//
//   RaycastHit hit;
//   if (Physics::Raycast(World(), origin, kVecUp * -1.0f, hit, 1.0f, GroundLayer, QueryTriggers::Ignore)) ...

#include <cstdint>
#include <limits>

#include "engine/math/Math.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class World;

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  // Every layer except "Ignore Raycast".
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
  static constexpr uint32_t kAllLayers = ~0u;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // See PhysicsWorld::Raycast.
  static bool Raycast(const World& world, Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(const World& world, Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // (0, 0, 0) without a PhysicsWorld.
  static Vec3 Gravity(const World& world);
};

}  // namespace engine
