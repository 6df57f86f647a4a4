#pragma once
// CallbackList: the hub's ordered list of (target, operation) pairs, invoked in order.
//
//   Add      appends, even when an equal pair is already present (it then runs twice a pass)
//   Remove   deletes the last pair equal to the given one; an absent pair changes nothing
//   Invoke   calls every pair in order; a change made during a pass (adding, removing, a target
//            removing itself or a later entry, clearing) takes effect from the next pass
//
// Targets that have been destroyed are skipped. An entry that throws is logged and the pass goes
// on with the next entry. Invoking allocates nothing. The rule is that of every listener list
// (engine/core/ListenerList.h), which holds the pairs.

#include <type_traits>

#include "engine/core/ListenerList.h"

namespace game {

class CallbackList {
 public:
  // The operation is a compile-time constant, so a pass makes one direct-to-target call per entry:
  //   list.Add<&UIManager::TickUpdate>(this);
  template <auto Operation, class T>
  void Add(T* target) {
    const engine::Handle handle = engine::Ref<T>(target).GetHandle();
    list_.Add(handle, engine::KeyOf(&Call<Operation, T>),
              [self = static_cast<void*>(target), handle] { Run(self, handle, &Call<Operation, T>); });
  }
  template <auto Operation, class T>
  void Remove(T* target) {
    list_.RemoveLast(engine::Ref<T>(target).GetHandle(), engine::KeyOf(&Call<Operation, T>));
  }
  void Invoke() { list_.Invoke(); }

  size_t Count() const { return list_.Count(); }
  bool Empty() const { return list_.Empty(); }
  void Clear() { list_.Clear(); }

 private:
  // One per (type, operation): also the operation's identity in the list.
  template <auto Operation, class T>
  static void Call(void* self) {
    static_assert(std::is_invocable_v<decltype(Operation), T&>, "Operation must be a member of T taking no arguments");
    (static_cast<T*>(self)->*Operation)();
  }
  // Calls `call` on `self`, logging what it throws.
  static void Run(void* self, engine::Handle handle, void (*call)(void* self));

  engine::ListenerList<> list_;
};

}  // namespace game
