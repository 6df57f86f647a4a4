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
// Update, LateUpdate and FixedUpdate are called only for components whose type overrides them
// (decided when the component is made, see ComponentHooks): a component without them costs
// nothing per frame, and an override that calls the base hook is still called every frame.
//
// An engine hook or the hub's tick list? Per-frame work goes in Update (or LateUpdate,
// FixedUpdate) unless it belongs on the gameplay hub's tick list: GameManager's m_TickUpdate,
// joined through IUpdateOptimizer (m_FixedTickUpdate for physics steps). That list is code-only
// (no scene data wires it) and runs inside the hub's own Update, in the order its entries were
// added, and only while the hub runs: disabling the hub stops all of it at once. Use it for
// gameplay work whose order against other ticking components matters, that must not run before
// every manager's Init (the hub runs its init list before its first tick pass), or that code
// switches on and off itself (AddUpdate/RemoveUpdate, e.g. only while an action runs). Anything
// that must also work without a hub (menus, engine components, tests) uses the hooks.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ComponentHooks.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class GameObject;
class SceneGraph;
class Time;
struct TraceRecord;
class Transform;
class World;

class Component : public Object {
 public:
  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;
  SceneGraph& Graph() const;
  // The World this component lives in, and its clock: how a component reaches the running game.
  // In a component's own code these names mean the functions; write engine::World and
  // engine::Time for the classes.
  engine::World& World() const;
  engine::Time& Time() const;

  // The component's own switch; hooks run only while it and its object are both on.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enableDelivered_; }

  template <class T>
  T* GetComponent() const;

  // The name the type registered under (its class name), for messages and lookups.
  std::string_view TypeName() const { return typeName_; }
  // A small number for the component's own (most derived) class, the same for every component of
  // that class in the process; ComponentCast and the scene graph's index key on it.
  uint32_t TypeId() const { return typeId_; }
  // Destroy was requested; the component goes at the end of the frame.
  bool IsDestroyed() const { return destroyed_; }
  std::string Describe() const override;

  // Routines end when they finish, when StopRoutine/StopAllRoutines is called, or when this
  // component's object is deactivated or destroyed. Disabling only the component does not stop
  // them. Starting one on an inactive object is refused (logged) and returns an empty id.
  // `name` (the routine, or the operation that started it) is what the trace calls it.
  RoutineId StartRoutine(Routine routine, std::string_view name = {});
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
  // Whether this component's type overrides OnAnimatorMove.
  bool TakesRootMotion() const { return (frameHooks_ & ComponentHooks::kAnimatorMoveBit) != 0; }
  // A watch sample of this component's object is being written (play --watch): a component may
  // add fields to it, each key starting with its type name ("Rigidbody.velocity"). Adds none
  // by default.
  virtual void AddWatchFields(TraceRecord& sample) const { (void)sample; }

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneGraph;
  friend class GameObject;
  friend class HookLists;
  friend class ComponentIndex;
  friend class ComponentHooks;
  template <class T>
  friend std::unique_ptr<T> CreateComponent();

  static constexpr ComponentHooks::Set kHooksNotRecorded = 0xff;

  GameObject* gameObject_ = nullptr;
  std::string_view typeName_;
  int32_t listIndex_[kFrameHookCount] = {-1, -1, -1};
  int32_t startIndex_ = -1;
  uint32_t typeId_ = 0;         // 0: not made by CreateComponent
  int32_t indexSlot_ = -1;      // place in its graph's ComponentIndex
  ComponentHooks::Set frameHooks_ = kHooksNotRecorded;  // the per-frame hooks its type overrides
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;        // Destroy was requested
};

namespace detail {
// Hands out component type ids, from 1.
uint32_t NewComponentTypeId();
template <class T>
uint32_t ComponentTypeIdOf() {
  static const uint32_t id = NewComponentTypeId();
  return id;
}
}  // namespace detail

// Makes a component of type T and records which per-frame hooks T overrides and its type id.
// Every component is made here: GameObject::AddComponent<T> and the type registry's factory both
// call it, and adding a component made any other way is refused.
template <class T>
std::unique_ptr<T> CreateComponent() {
  static_assert(std::is_base_of_v<Component, T>, "CreateComponent<T>: T must derive from engine::Component");
  auto component = std::make_unique<T>();
  Component& base = *component;
  base.frameHooks_ = ComponentHooks::Of<T>();
  base.typeId_ = detail::ComponentTypeIdOf<T>();
  return component;
}

}  // namespace engine
