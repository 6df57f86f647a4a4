#pragma once
// Transform: a GameObject's pose and its place in the hierarchy.
//
// Local pose (position, rotation, scale) is relative to the parent; the world pose is derived on
// demand and cached until this transform or an ancestor changes. Children are ordered: several
// components address children by sibling index. A Transform shares its GameObject's identity, so
// a Ref<Transform> goes absent together with its object.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
enum class Space { Self, World };

class Transform final : public Object {
 public:
  explicit Transform(GameObject& owner);

  GameObject& GetGameObject() const { return owner_; }
  std::string Describe() const override;

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const { return engine::EulerAngles(localRotation_); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const { return engine::EulerAngles(Rotation()); }
  // Scale in world space, ignoring any skew from rotated non-uniform parents.
  Vec3 LossyScale() const;
  // Changes whenever the world pose (position, rotation, scale) may have changed: by a write to
  // this transform or an ancestor, or by re-parenting. Equal versions mean an unchanged pose, so a
  // follower (a collider) that remembers the version it last read can skip an unchanged one.
  uint64_t Version() const { return version_; }
  // A follower system (physics) watches the transforms it mirrors, so that it visits only those
  // that changed: while watched, a transform is queued once on its graph
  // (SceneGraph::TakeChangedTransforms) when its Version() changes or its object's layer does.
  // Watches nest: each Watch is ended by one Unwatch.
  void Watch();
  void Unwatch();
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat r);

  Vec3 Forward() const;
  Vec3 Right() const;
  Vec3 Up() const;
  // Turns so that +Z points along `direction` (world).
  void SetForward(Vec3 direction);

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;  // rotation only
  Vec3 InverseTransformDirection(Vec3 world) const;
  Vec3 TransformVector(Vec3 local) const;  // rotation and scale

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 worldPosition, Vec3 up = kVecUp);
  void LookAt(const Transform& target, Vec3 up = kVecUp) { LookAt(target.Position(), up); }

  // May be absent (a root).
  Transform* Parent() const { return parent_; }
  // Re-parents, by default keeping the world pose. Refuses (logged) to make a cycle. Moving under
  // a parent in another scene moves the object to that scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t ChildCount() const { return children_.size(); }
  // Absent when index is out of range.
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  // A descendant by name path ("Arm/Hand"); absent when not found.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform& Root();
  // Children and grandchildren, parents first.
  void CollectSubtree(std::vector<Transform*>& out);

 private:
  friend class SceneGraph;
  // Re-parenting is the graph's (it also moves scenes and activation); the pose is kept here:
  // the graph captures the world pose, relinks, then lets the transform settle under the new
  // parent, before any hook sees it.
  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  WorldPose CaptureWorldPose() const { return {Position(), Rotation(), LossyScale()}; }
  // Keeps `before` as the world pose when `keepWorldPose`, else the local pose; either way the
  // cached world pose of the subtree is re-derived.
  void SettleUnderNewParent(const WorldPose& before, bool keepWorldPose);
  void MarkDirty();
  void UpdateWorld() const;
  void QueueChange();
  friend class GameObject;  // queues layer changes

  // The small fields come first, where they fill the unused tail of Object's storage: a big
  // scene holds a million transforms.
  mutable bool dirty_ = true;
  bool queued_ = false;
  // Invariant: a watched transform that is not queued is clean, so that the next change to it or
  // above it reaches MarkDirty's walk and queues it.
  uint32_t watchers_ = 0;
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = Identity();
  Vec3 localScale_{1.0f};
  // Bumped each time the transform turns dirty. A clean transform has only clean ancestors, so
  // after any read of the pose the next change to it or above it bumps this.
  uint64_t version_ = 0;
  mutable Mat4 localToWorld_{1.0f};
  mutable Quat worldRotation_ = Identity();
  mutable Vec3 lossyScale_{1.0f};
};

}  // namespace engine
