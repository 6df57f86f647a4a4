/*
 * Connects a collider to the physics world and finds the body it belongs to. Enabling registers it
 * with its World's PhysicsWorld, if there is one; later field writes, disabling and destruction go
 * through world_ and do nothing while that is null.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflection.h"

namespace engine {
namespace {
// The abstract base is never created from scene data, but references and messages name it.
[[maybe_unused]] const bool kNamed = [] {
  SetComponentTypeName(typeid(Collider), "Collider");
  return true;
}();
}  // namespace

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger).about("Blocks nothing; reports colliders entering and leaving instead")
      .field("center", &Collider::center).about("Centre of the shape in the object's local space").unit("m");
}

void NoteColliderFieldWrite(Collider& owner) {
  if (owner.world_) owner.world_->QueueCollider(owner);
}

// The derived shape is already destroyed here, so Forget must not call WorldGeometry, which is
// pure virtual in this class.
Collider::~Collider() {
  if (world_) world_->Forget(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(World())) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

// Searches from the object itself up to the root on every call. An inactive or disabled body is
// passed over: with one on the object and an enabled one on its grandparent, the grandparent's is
// returned.
Rigidbody* Collider::AttachedRigidbody() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    for (const auto& component : t->GetGameObject().Components()) {
      Rigidbody* body = ComponentCast<Rigidbody>(component.get());
      if (body && body->IsActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

const std::string& Collider::Tag() const { return GetGameObject().Tag(); }
bool Collider::CompareTag(std::string_view tag) const { return GetGameObject().CompareTag(tag); }

}  // namespace engine
