#pragma once
// Component: behaviour attached to a GameObject. The engine calls its hooks at fixed moments:
//
//   Awake        once, when its object is first active (after the whole scene is built, on load)
//   OnEnable     whenever it becomes enabled on an active object
//   Start        once, in the frame after it was first enabled, before its first Update
//   FixedUpdate  every physics step        Update      every frame
//   LateUpdate   late in every frame       OnDisable   when it stops being enabled-and-active
//   OnTriggerEnter / OnTriggerExit         another collider entered / left one of its object's triggers
//   OnAnimatorMove                          the animator's root motion for this frame is ready
//   OnDestroy    once, when destroyed (only if Awake ran)
//
// A component that does not override Update, LateUpdate or FixedUpdate is dropped from that
// list after its first call and costs nothing from then on.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class GameObject;
class SceneGraph;
class Transform;

class Component : public Object {
 public:
  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;
  SceneGraph& Graph() const;

  // The component's own switch; hooks run only while it and its object are both on.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enableDelivered_; }

  template <class T>
  T* GetComponent() const;

  // The name the type registered under (its class name), for messages and lookups.
  std::string_view TypeName() const { return typeName_; }
  std::string Describe() const override;

  // Routines end when they finish, when StopRoutine/StopAllRoutines is called, or when this
  // component's object is deactivated or destroyed. Disabling only the component does not stop
  // them. Starting one on an inactive object is refused (logged) and returns an empty id.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Calls this component's operation `operation` (by its registered name) after `delay` seconds
  // of game time. Pending calls end when the component is destroyed.
  void Invoke(std::string_view operation, float delay);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  virtual void OnAnimatorMove() {}

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { unusedHooks_ |= kUpdateHook; }
  virtual void LateUpdate() { unusedHooks_ |= kLateUpdateHook; }
  virtual void FixedUpdate() { unusedHooks_ |= kFixedUpdateHook; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneGraph;
  friend class GameObject;
  friend class HookLists;

  static constexpr uint8_t kUpdateHook = 1, kLateUpdateHook = 2, kFixedUpdateHook = 4;
  enum List : uint8_t { kUpdateList, kLateUpdateList, kFixedUpdateList, kListCount };

  GameObject* gameObject_ = nullptr;
  std::string_view typeName_;
  int32_t listIndex_[kListCount] = {-1, -1, -1};
  int32_t startIndex_ = -1;
  uint8_t unusedHooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;        // Destroy was requested
};

}  // namespace engine
