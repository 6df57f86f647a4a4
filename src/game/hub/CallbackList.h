#pragma once
// CallbackList: the hub's ordered list of (target, operation) pairs, invoked in order.
//
//   Add      appends, even when an equal pair is already present (it then runs twice a pass)
//   Remove   deletes the last pair equal to the given one; an absent pair changes nothing
//   Invoke   calls every pair in order; a change made during a pass (adding, removing, a target
//            removing itself or a later entry) takes effect from the next pass
//
// Targets that have been destroyed are skipped. An entry that throws is logged and the pass goes
// on with the next entry. Invoking allocates nothing.

#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace game {

class CallbackList {
 public:
  // The operation is a compile-time constant, so a pass makes one direct-to-target call per entry:
  //   list.Add<&UIManager::TickUpdate>(this);
  template <auto Operation, class T>
  void Add(T* target) {
    Apply({Change::Kind::Add, MakeEntry<Operation>(target)});
  }
  template <auto Operation, class T>
  void Remove(T* target) {
    Apply({Change::Kind::Remove, MakeEntry<Operation>(target)});
  }
  void Invoke();

  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  void Clear();

 private:
  struct Entry {
    void* self = nullptr;
    engine::Handle handle;
    void (*call)(void* self) = nullptr;  // one per (type, operation): also the operation's identity
    bool operator==(const Entry& o) const { return self == o.self && handle == o.handle && call == o.call; }
  };
  struct Change {
    enum class Kind { Add, Remove } kind;
    Entry entry;
  };

  template <auto Operation, class T>
  static Entry MakeEntry(T* target) {
    static_assert(std::is_invocable_v<decltype(Operation), T&>, "Operation must be a member of T taking no arguments");
    return Entry{target, engine::Ref<T>(target).GetHandle(), [](void* self) { (static_cast<T*>(self)->*Operation)(); }};
  }
  void Apply(const Change& change);
  void Commit(const Change& change);

  std::vector<Entry> entries_;
  std::vector<Change> deferred_;  // changes made during a pass, applied after it
  int passDepth_ = 0;
};

}  // namespace game
