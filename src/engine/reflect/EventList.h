#pragma once
// EventList: the designer-wired callback list of a component field ("OnInit", "OnComplete").
//
// Persistent calls come from scene data (a target object, a registered type's operation, at most
// one constant argument); run-time listeners are added from code. Invoke runs the persistent calls,
// then the listeners, in order, synchronously. Calls whose target has been destroyed are skipped.
// Run-time listeners follow the rule of every listener list (ListenerList.h): a change made while
// invoking takes effect from the next Invoke, and every listener present when it began runs.
// RemoveAllListeners removes only run-time listeners.
//
// In scene data:
//   OnInit:
//     - {target: HUD/Panel, call: GameObject.SetActive, arg: true}
//     - {target: Hub, call: ActivityManager.StartActivity}

#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/core/ListenerList.h"
#include "engine/reflect/Argument.h"
#include "engine/reflect/FieldShape.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class LoadContext;
class Trace;

struct PersistentCall {
  Ref<Object> target;        // the GameObject, Transform or component the operation runs on
  const TypeInfo* type = nullptr;
  const OpInfo* op = nullptr;
  Argument argument;
  SourcePosition source{};   // where the call was written; unknown for calls made in code
  Trace* trace = nullptr;    // the target's World's trace, told of every invoke; may be absent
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
  size_t ListenerCount() const { return listeners_.Count(); }
  bool Empty() const { return calls_.empty() && listeners_.Empty(); }

 private:
  static void TraceCall(const PersistentCall& call, const Object& target);

  std::vector<PersistentCall> calls_;
  ListenerList<> listeners_;
};

template <class T>
void EventList::AddListener(T* target, void (T::*method)()) {
  listeners_.Add(Ref<T>(target).GetHandle(), KeyOf(method), [target, method] { (target->*method)(); });
}

// Removes the last registration of the pair, as removing one registration of a delegate.
template <class T>
void EventList::RemoveListener(T* target, void (T::*method)()) {
  listeners_.RemoveLast(Ref<T>(target).GetHandle(), KeyOf(method));
}

template <>
struct FieldCodec<EventList> {
  static std::string TypeName() { return "event list"; }
  static void Read(const ContentNode& n, EventList& out, LoadContext& ctx);
  // Calls whose target (or object argument) has been destroyed are left out: Invoke skips the
  // first and content cannot name the second.
  static ContentNode Write(const EventList& v);
  static FieldShape Shape() { return {FieldShape::Kind::EventList}; }
};

}  // namespace engine
