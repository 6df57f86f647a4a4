#pragma once
// Rigidbody: puts its object under the physics simulation. Its shape is the solid colliders on
// the same object; trigger colliders on it and colliders on its descendants are attached to it
// (see Collider.h). A body without solid colliders still moves but touches nothing.
//
// Each physics step the body's pose is written to the object's transform. Writing the transform
// (or SetPosition/SetRotation) from game code teleports the body at the next step, keeping its
// velocity. A kinematic body is not moved by physics: it goes where its transform (or
// MovePosition) puts it and pushes dynamic bodies out of the way.
//
// Fields are read by the next physics step, so game code sets them directly:
//   body.velocity = Vec3(v.x, body.velocity.y, v.z);
//   body.constraints |= RigidbodyConstraints::FreezePositionY;
// `velocity` and `angularVelocity` read as the last step left them (or as last written); a
// written value wakes a sleeping body, and frozen axes drop their part. Kinematic bodies read
// zero velocity.

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class PhysicsWorld;

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  // Designer fields.
  float mass = 1.0f;          // kilograms [Limit: > 0; smaller values count as 1e-7]
  float drag = 0.0f;          // per second: velocity shrinks by 1 / (1 + drag * dt) each step
  float angularDrag = 0.05f;  // per second, likewise for the angular velocity
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  // Run-time state, world space.
  Vec3 velocity{0.0f};         // metres per second
  Vec3 angularVelocity{0.0f};  // radians per second about each world axis

  // The object's world pose.
  Vec3 Position() const;
  Quat Rotation() const;
  // Teleports: the transform changes now, the body follows at the next step.
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  // Moves the body to the pose during the next step. A kinematic body sweeps there and pushes
  // what is in the way; a dynamic one is teleported.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  // Force and Acceleration act during the next physics step only (call every step for a steady
  // push); Impulse and VelocityChange change `velocity` now. Ignored by kinematic bodies.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

  // A sleeping body is not simulated until something wakes it (a contact, a written velocity,
  // a force, a teleport). Bodies fall asleep after resting for about two seconds.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return sleeping_; }

  static void Reflect(TypeBuilder<Rigidbody>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  enum class SleepRequest : uint8_t { None, Sleep, WakeUp };

  PhysicsWorld* world_ = nullptr;
  int32_t entry_ = -1;  // index in the world's body table
  Vec3 pendingForce_{0.0f};  // newtons for the next step
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
  SleepRequest sleepRequest_ = SleepRequest::None;
  bool sleeping_ = false;
};

}  // namespace engine
