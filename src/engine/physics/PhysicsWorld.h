#pragma once
// PhysicsWorld: the physics simulation of a World, an engine system. Colliders and rigid bodies
// join their World's when they are enabled and leave when disabled or destroyed; game code
// reaches it through PhysicsWorld::Of(world) or the Physics facade.
//
// One PhysicsStep (driven by the frame loop after the step's FixedUpdate hooks):
//   1. bodies and colliders take up their component fields and their objects' transforms
//      (layers, shapes, teleports, written velocities and forces);
//   2. the simulation advances by exactly the given step (one tick; no interpolation);
//   3. dynamic bodies write their pose to their transforms, and their velocities to their fields;
//   4. trigger exits and enters of this step are delivered (see Collider.h).
// Step 1 visits the bodies, and only those colliders whose fields, transform or layer changed since
// the last sync: colliders that stay where they are cost nothing per step.
// Queries see colliders as the last step left them; colliders enabled since are included at the
// pose they had when enabled. SyncTransforms() brings everything to the current transforms.
//
// Layers: each object has one of 32 layers. The layer collision matrix (all pairs collide by
// default) decides which layers touch, for contacts and triggers alike; queries filter by their
// own layer mask.

#include <cstdint>
#include <memory>

#include "engine/math/Math.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/runtime/EngineSystem.h"

namespace engine {

class Collider;
class Rigidbody;
class World;

class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr float kMinimumMass = 1e-7f;
  // Rays longer than this are cut to it, keeping hit distances precise to about a millimetre.
  static constexpr float kMaximumRayLength = 10000.0f;

  // Takes in the colliders and bodies already enabled in `world`, whose system it becomes:
  // world.AddSystem<PhysicsWorld>(world).
  explicit PhysicsWorld(World& world);
  // Colliders and bodies still enabled drop out silently (no exits).
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // `world`'s physics; absent when it has no PhysicsWorld.
  static PhysicsWorld* Of(const World& world);

  // Metres per second squared; (0, -9.81, 0) by default.
  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);

  // [Limit: layers 0..31] Symmetric; takes effect for contacts at the next step.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // The nearest collider along the ray within maxDistance (metres, inclusive), among the layers in
  // layerMask (bit n = layer n). A ray starting inside a collider does not hit that collider.
  // A zero direction, a non-positive distance or a non-finite input hits nothing. `direction`
  // need not be unit length. On a miss `hit` is left unchanged.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, QueryTriggers triggers,
               RaycastHit& hit) const;

  // Moves every collider and body to its object's current transform without stepping.
  void SyncTransforms();

  void PhysicsStep(float fixedDeltaTime) override;

  size_t ColliderCount() const;
  size_t BodyCount() const;
  // Collider pairs currently touching a trigger.
  size_t TriggerPairCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend void NoteColliderFieldWrite(Collider& owner);
  struct Impl;

  // Called by the components' enable and disable hooks. Removing delivers trigger exits.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  // A designer field of the collider was written: it is looked at again by the next sync.
  void QueueCollider(Collider& collider);
  // From destructors, when no disable hook ran: removes without any hook.
  void Forget(Collider& collider);
  void Forget(Rigidbody& body);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
