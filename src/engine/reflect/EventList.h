#pragma once
// EventList: the designer-wired callback list of a component field ("OnInit", "OnComplete").
//
// Persistent calls come from scene data (a target object, a registered type's operation, at most
// one constant argument); run-time listeners are added from code. Invoke runs the persistent calls,
// then the listeners, in order, synchronously. Calls whose target has been destroyed are skipped.
// Changes made while invoking (adding, removing, a listener removing itself) take effect from the
// next Invoke. RemoveAllListeners removes only run-time listeners.
//
// In scene data:
//   OnInit:
//     - {target: HUD/Panel, call: GameObject.SetActive, arg: true}
//     - {target: Hub, call: ActivityManager.StartActivity}

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/Argument.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class ContentNode;
class LoadContext;

struct PersistentCall {
  Ref<Object> target;        // the GameObject, Transform or component the operation runs on
  const TypeInfo* type = nullptr;
  const OpInfo* op = nullptr;
  Argument argument;
};

struct ListenerId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class EventList {
 public:
  EventList() = default;
  // Copies carry the persistent calls only; run-time listeners belong to the original.
  EventList(const EventList& other) : calls_(other.calls_) {}
  EventList& operator=(const EventList& other);
  EventList(EventList&&) noexcept = default;
  EventList& operator=(EventList&&) noexcept = default;

  void Invoke();

  ListenerId AddListener(std::function<void()> listener);
  // A listener bound to a scene object: skipped once the object is destroyed, and removable by
  // naming the same object and method again.
  template <class T>
  void AddListener(T* target, void (T::*method)());
  template <class T>
  void RemoveListener(T* target, void (T::*method)());
  void RemoveListener(ListenerId id);
  void RemoveAllListeners();

  void AddPersistentCall(PersistentCall call) { calls_.push_back(std::move(call)); }
  const std::vector<PersistentCall>& PersistentCalls() const { return calls_; }
  size_t ListenerCount() const;
  bool Empty() const { return calls_.empty() && ListenerCount() == 0; }

 private:
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Listener {
    uint64_t id = 0;
    std::function<void()> call;
    Handle owner;  // empty for free listeners
    MethodKey method{};
    bool removed = false;
  };
  template <class T>
  static MethodKey KeyOf(void (T::*method)());
  // Removes the last live listener that matches, as removing one registration of a delegate.
  void RemoveLastWhere(const std::function<bool(const Listener&)>& matches);
  void Compact();

  std::vector<PersistentCall> calls_;
  std::vector<Listener> listeners_;
  uint64_t nextId_ = 1;
  int invoking_ = 0;
  bool needsCompact_ = false;
};

template <class T>
EventList::MethodKey EventList::KeyOf(void (T::*method)()) {
  static_assert(sizeof(method) <= sizeof(MethodKey), "member function pointer larger than expected");
  MethodKey key{};
  std::memcpy(key.data(), &method, sizeof(method));
  return key;
}

template <class T>
void EventList::AddListener(T* target, void (T::*method)()) {
  Listener l;
  l.id = nextId_++;
  l.owner = Ref<T>(target).GetHandle();
  l.method = KeyOf(method);
  l.call = [target, method] { (target->*method)(); };
  listeners_.push_back(std::move(l));
}

template <class T>
void EventList::RemoveListener(T* target, void (T::*method)()) {
  const Handle owner = Ref<T>(target).GetHandle();
  const MethodKey key = KeyOf(method);
  RemoveLastWhere([&](const Listener& l) { return l.owner == owner && l.method == key; });
}

template <>
struct FieldCodec<EventList> {
  static std::string TypeName() { return "event list"; }
  // Calls whose target has been destroyed are left out, as Invoke skips them.
  static void Read(const ContentNode& n, EventList& out, LoadContext& ctx);
  static ContentNode Write(const EventList& v);
};

}  // namespace engine
