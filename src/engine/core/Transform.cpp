/*
 * Keeps a tree of local positions, rotations and scales and works out world values on demand.
 * Setters store local values and call MarkDirty, which flags the subtree; readers go through
 * UpdateWorld, which refreshes ancestors first and caches the result. World-space setters convert
 * into the parent's space and end in the local setters, so they share the same dirtying and change
 * queueing. Reparenting is handed to the scene graph, and SettleUnderNewParent fits the local
 * values to the new parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"

namespace engine {

Transform::Transform(GameObject& owner) : Object(owner.GetHandle()), owner_(owner) {}

std::string Transform::Describe() const { return owner_.Path(); }

void Transform::MarkDirty() {
  // Invariant: a dirty transform has only dirty descendants, so the walk can stop early.
  if (dirty_) return;
  dirty_ = true;
  ++version_;
  QueueChange();
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::Watch() {
  ++watchers_;
  // A transform that stays dirty stops MarkDirty at once and would not be queued; bringing it up
  // to date lets the next change through.
  UpdateWorld();
}

void Transform::Unwatch() {
  if (watchers_ > 0) --watchers_;
}

void Transform::QueueChange() {
  if (watchers_ == 0 || queued_) return;
  queued_ = true;
  owner_.Graph().QueueChangedTransform(*this);
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  const Mat4 local = TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // Goes first: LocalToWorld refreshes the parent, and the two lines below read its cached
    // fields directly.
    localToWorld_ = parent_->LocalToWorld() * local;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    // A per-axis product, so shear from a rotated child under an unevenly scaled parent shows up
    // only in localToWorld_.
    lossyScale_ = parent_->lossyScale_ * localScale_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  dirty_ = false;  // force the walk: children must be marked even if this one was clean
  MarkDirty();
}

void Transform::SetLocalRotation(Quat r) {
  // Normalise only when needed, so that writing back a rotation read from a transform is exact.
  const float lengthSquared = glm::dot(r, r);
  // A length of 1.001 squares to about 1.002 and is normalised; rounding noise within 1e-6 is left
  // alone.
  localRotation_ = std::abs(lengthSquared - 1.0f) > 1e-6f ? glm::normalize(r) : r;
  dirty_ = false;
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  dirty_ = false;
  MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
  UpdateWorld();
  return localToWorld_;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

Vec3 Transform::LossyScale() const {
  UpdateWorld();
  return lossyScale_;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(Quat r) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? Inverse(parent_->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
  SetPosition(p);
  SetRotation(r);
}

Vec3 Transform::Forward() const { return Rotation() * kVecForward; }
Vec3 Transform::Right() const { return Rotation() * kVecRight; }
Vec3 Transform::Up() const { return Rotation() * kVecUp; }
void Transform::SetForward(Vec3 direction) { SetRotation(LookRotation(direction)); }

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }
Vec3 Transform::TransformDirection(Vec3 local) const { return Rotation() * local; }
Vec3 Transform::InverseTransformDirection(Vec3 world) const { return Inverse(Rotation()) * world; }
// The w of 0 drops the translation but keeps scale: under a uniform scale of 2, (1, 0, 0) becomes
// 2 long here and stays 1 long in TransformDirection.
Vec3 Transform::TransformVector(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 0.0f)); }

void Transform::Translate(Vec3 delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  const Quat r = Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * Rotation());
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat r = AngleAxis(degrees, axis);
  SetPosition(point + r * (Position() - point));
  SetRotation(r * Rotation());
}

void Transform::LookAt(Vec3 worldPosition, Vec3 up) {
  const Vec3 direction = worldPosition - Position();
  // Closer than 1e-6 units there is no usable direction, so the rotation stays as it was.
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_.Graph().Reparent(*this, parent, worldPositionStays);
}

// Expects parent_ to be the new parent already and before to hold the world pose from under the
// old one. Without keepWorldPose the local values stay, and the world pose follows from the new
// parent.
void Transform::SettleUnderNewParent(const WorldPose& before, bool keepWorldPose) {
  if (keepWorldPose && parent_) {
    localPosition_ = Vec3(parent_->WorldToLocal() * Vec4(before.position, 1.0f));
    localRotation_ = glm::normalize(Inverse(parent_->Rotation()) * before.rotation);
    // A zero parent scale cannot be undone: that axis keeps the world value.
    const Vec3 ps = parent_->LossyScale();
    // World scale 6 under a parent scale of 2 becomes local scale 3.
    localScale_ = {ps.x != 0 ? before.scale.x / ps.x : before.scale.x,
                   ps.y != 0 ? before.scale.y / ps.y : before.scale.y,
                   ps.z != 0 ? before.scale.z / ps.z : before.scale.z};
  } else if (keepWorldPose) {
    localPosition_ = before.position;
    localRotation_ = before.rotation;
    localScale_ = before.scale;
  }
  dirty_ = false;  // force the walk: the subtree now hangs from another parent
  MarkDirty();
}

int Transform::SiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  const auto& roots = owner_.GetScene().Roots();
  auto it = std::find(roots.begin(), roots.end(), &owner_);
  return static_cast<int>(it - roots.begin());
}

namespace {
template <class T>
void MoveWithin(std::vector<T*>& items, T* item, int index) {
  auto it = std::find(items.begin(), items.end(), item);
  if (it == items.end()) return;
  items.erase(it);
  // The index counts positions after the removal: in A, B, C, moving A to 1 gives B, A, C, while
  // -1 or 9 gives B, C, A.
  const size_t at = index < 0 ? items.size() : std::min(static_cast<size_t>(index), items.size());
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    MoveWithin(parent_->children_, this, index);
  } else {
    MoveWithin(owner_.GetScene().roots_, &owner_, index);
  }
}

// Takes one name per level. The first child with a matching name is final: if it lacks the rest of
// the path, a later sibling of the same name is not tried. An empty path returns this transform,
// and so "A/" gives A.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->owner_.Name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Appends without clearing out, parents before their children.
void Transform::CollectSubtree(std::vector<Transform*>& out) {
  out.push_back(this);
  for (Transform* child : children_) child->CollectSubtree(out);
}

}  // namespace engine
