/*
 * Holds what game code asks of a body until the next physics step: moves, steady forces and sleep
 * requests wait in pending members, while impulses and velocity changes alter `velocity` at once.
 * Position and rotation go straight to the object's transform. Disabling and destruction act only
 * through world_, so they do nothing while it is null.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.about("Puts its object under the physics simulation")
      .field("mass", &Rigidbody::mass).about("Mass of the body, above 0").unit("kg")
      .field("drag", &Rigidbody::drag).about("Slowing of the velocity per second").unit("1/s")
      .field("angularDrag", &Rigidbody::angularDrag).about("Slowing of the turning per second").unit("1/s")
      .field("useGravity", &Rigidbody::useGravity).about("Whether gravity pulls the body")
      .field("isKinematic", &Rigidbody::isKinematic).about("Moved by its transform only, not by physics; pushes others")
      .field("constraints", &Rigidbody::constraints).about("Axes along or about which the body does not move");
}
REGISTER_COMPONENT(Rigidbody);

// Leaves through Forget, which runs no hooks, because RemoveBody would deliver trigger exits
// during destruction.
Rigidbody::~Rigidbody() {
  if (world_) world_->Forget(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(World())) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

Vec3 Rigidbody::Position() const { return GetTransform().Position(); }
Quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }
void Rigidbody::SetPosition(Vec3 position) { GetTransform().SetPosition(position); }
void Rigidbody::SetRotation(Quat rotation) { GetTransform().SetRotation(rotation); }
// A later call before the step replaces the earlier target. Position and rotation are kept apart,
// so either can be requested alone.
void Rigidbody::MovePosition(Vec3 position) { movePosition_ = position; }
void Rigidbody::MoveRotation(Quat rotation) { moveRotation_ = rotation; }

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic) return;
  // The floor keeps the division for Impulse finite when mass is zero or negative.
  const float m = std::max(mass, PhysicsWorld::kMinimumMass);
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      // Stored as newtons so it adds up with Force: 2 m/s^2 on 3 kg adds 6 N.
      pendingForce_ += force * m;
      break;
    case ForceMode::Impulse:
      velocity += force / m * FreePositionAxes(constraints);
      break;
    case ForceMode::VelocityChange:
      velocity += force * FreePositionAxes(constraints);
      break;
  }
  // Only a sleeping body gets the request, so a Sleep() still pending on an awake body stands.
  if (sleeping_) sleepRequest_ = SleepRequest::WakeUp;
}

// One slot holds both requests, so the last call wins; IsSleeping() does not change here.
void Rigidbody::Sleep() { sleepRequest_ = SleepRequest::Sleep; }
void Rigidbody::WakeUp() { sleepRequest_ = SleepRequest::WakeUp; }

}  // namespace engine
