#pragma once
// Collider: the shape an object has for physics. The concrete shapes are BoxCollider,
// SphereCollider and CapsuleCollider.
//
// A collider takes part while it is enabled on an active object and a PhysicsWorld runs. It uses
// its object's layer and follows the object's world pose and scale (the scale's absolute value).
// Which body it belongs to is AttachedRigidbody(): the enabled Rigidbody on its object or the
// nearest ancestor that has one.
//   - Solid colliders on the same object as that Rigidbody make up the body's shape and move
//     with it.
//   - Any other collider is static: it stays where its transform puts it, and is moved there
//     (teleported) when the transform changes. A solid one below a Rigidbody does not collide
//     with that body.
//   - A trigger (isTrigger) blocks nothing. Each physics step, another collider that overlaps it
//     enters, and one that stopped overlapping leaves: OnTriggerEnter / OnTriggerExit go to the
//     enabled components of both objects, each given the other collider. A pair counts only when
//     at least one side is attached to a Rigidbody, and not when both are attached to the same one.
//     Disabling, deactivating or destroying a collider inside a trigger makes it leave at once.
//     Who hears that exit does not depend on the order of components:
//       - the object being switched off (it or an ancestor deactivated or destroyed) does not
//         hear its own exit: its components are being disabled;
//       - the other object always hears it;
//       - disabling only the collider component switches nothing off, so both objects hear it.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/ColliderField.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  // Designer fields. Changes are picked up by the next physics step (or SyncTransforms); a step
  // visits only the colliders whose fields, transform or layer changed since the last one.
  ColliderField<bool> isTrigger{*this, false};
  ColliderField<Vec3> center{*this, Vec3(0.0f)};  // the shape's centre in the object's local space (scaled with it)

  // May be absent.
  Rigidbody* AttachedRigidbody() const;
  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const;
  // Nonzero while the collider is in a physics world; a new value each time it enters one.
  uint32_t SimulationId() const { return simulationId_; }

  enum class ShapeKind : uint8_t { Box, Sphere, Capsule };
  // The shape in world units (the object's scale applied), relative to the object's origin in its
  // rotated, unscaled frame.
  struct Geometry {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.0f};  // box
    float radius = 0.0f;     // sphere, capsule
    float height = 0.0f;     // capsule, end to end (at least 2 * radius)
    int axis = 1;            // capsule: 0 = X, 1 = Y, 2 = Z
    Vec3 offset{0.0f};       // the centre
    bool operator==(const Geometry&) const = default;
  };
  virtual Geometry WorldGeometry() const = 0;

  static void Reflect(TypeBuilder<Collider>& t);

 protected:
  Collider() = default;
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  friend void NoteColliderFieldWrite(Collider& owner);
  PhysicsWorld* world_ = nullptr;
  int32_t entry_ = -1;  // index in the world's collider table
  uint32_t simulationId_ = 0;
};

}  // namespace engine
