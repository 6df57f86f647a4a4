#pragma once
// ComponentHooks: which per-frame hooks (Update, LateUpdate, FixedUpdate) a component type
// overrides, worked out at compile time when a component is made (CreateComponent<T>).
//
// The frame loop lists a component only for the hooks its type overrides: a component without an
// Update costs nothing per frame, and one whose Update calls Component::Update() still overrides
// it and stays listed. Nothing is decided by what a hook does when it runs.

#include <cstdint>
#include <type_traits>

namespace engine {

class Collider;
class Component;

enum FrameHook : uint8_t { kUpdateHook, kLateUpdateHook, kFixedUpdateHook, kFrameHookCount };

class ComponentHooks {
 public:
  // A set of FrameHooks, one bit (1 << hook) each.
  using Set = uint8_t;
  static constexpr bool Has(Set set, FrameHook hook) { return (set >> hook) & 1u; }
  // Not a frame hook: set when the type overrides OnAnimatorMove, so an animator knows whether a
  // component on its object takes the root motion.
  static constexpr Set kAnimatorMoveBit = 1u << kFrameHookCount;

  template <class T>
  static constexpr Set Of();
  // Whether T overrides OnTriggerEnter or OnTriggerExit (read as Of reads the frame hooks).
  template <class T>
  static constexpr bool HearsTriggers();
};

// How an override is read: `&T::Update` names the Update nearest to T. Only when that is
// Component's own declaration does it have the type `void (Component::*)()` and (this class being
// Component's friend) may it be named here. An Update that T or a base between T and Component
// declares either has another type (when public) or may not be named here at all (protected or
// private), and the requires-expression is false: both read as "overridden". A type that merely
// re-exports the base hook (`using Component::Update;`) does not override it.
template <class T>
constexpr ComponentHooks::Set ComponentHooks::Of() {
  static_assert(std::is_base_of_v<Component, T>, "ComponentHooks::Of<T>: T must derive from engine::Component");
  using Hook = void (Component::*)();
  Set set = 0;
  if (!requires { requires std::is_same_v<decltype(&T::Update), Hook>; }) set |= 1u << kUpdateHook;
  if (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; }) set |= 1u << kLateUpdateHook;
  if (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Hook>; }) set |= 1u << kFixedUpdateHook;
  if (!requires { requires std::is_same_v<decltype(&T::OnAnimatorMove), Hook>; }) set |= kAnimatorMoveBit;
  return set;
}

template <class T>
constexpr bool ComponentHooks::HearsTriggers() {
  using Hook = void (Component::*)(Collider&);
  return !requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), Hook>; } ||
         !requires { requires std::is_same_v<decltype(&T::OnTriggerExit), Hook>; };
}

}  // namespace engine
