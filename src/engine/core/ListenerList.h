#pragma once
// ListenerList<Args...>: callbacks run in the order they were added, each pass with the same
// arguments. Every listener list of the engine and the game is one of these (a widget's value
// and drag callbacks, an event list's run-time listeners, the hub's callback lists), so one rule
// holds for all of them:
//
//   A change made during a pass (adding, removing, a listener removing itself or one that has not
//   run yet, clearing) takes effect from the next pass. During a pass every listener present at
//   its start runs, except those whose owner object has been destroyed.
//
// Changes made during a pass wait in a queue and are applied in the order made when the
// outermost pass ends, so a removal sees the additions made before it. A pass allocates nothing.
// A listener that throws ends the pass and leaves the list consistent; lists whose passes must go
// on catch inside their callbacks. The list must outlive its passes.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct ListenerId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

// Names a bound listener together with its owner, for removing it by naming both again: the
// bytes of a member function pointer or of a function pointer.
using ListenerKey = std::array<unsigned char, 2 * sizeof(void*)>;

template <class F>
ListenerKey KeyOf(F function) {
  static_assert(sizeof(F) <= sizeof(ListenerKey) && std::is_trivially_copyable_v<F>, "a function or member function pointer");
  ListenerKey key{};
  std::memcpy(key.data(), &function, sizeof(F));
  return key;
}

template <class... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;

  ListenerId Add(Callback callback) { return Add(Handle{}, ListenerKey{}, std::move(callback)); }
  // Skipped from the moment `owner` is destroyed.
  ListenerId Add(const Object& owner, Callback callback) { return Add(owner.GetHandle(), ListenerKey{}, std::move(callback)); }
  // Bound to the object behind `owner` (skipped once it is destroyed; an empty handle binds to
  // nothing) and removable with RemoveLast(owner, key). Equal pairs may be added more than once.
  ListenerId Add(Handle owner, const ListenerKey& key, Callback callback) {
    const ListenerId id{nextId_++};
    Apply(Change{Change::Kind::Add, Entry{id.value, owner, key, std::move(callback)}});
    return id;
  }
  void Remove(ListenerId id) { Apply(Change{Change::Kind::Remove, Entry{id.value, {}, {}, {}}}); }
  // Removes the last listener added with this owner and key; nothing when there is none.
  void RemoveLast(Handle owner, const ListenerKey& key) {
    Apply(Change{Change::Kind::RemoveLast, Entry{0, owner, key, {}}});
  }
  void Clear() { Apply(Change{Change::Kind::Clear, {}}); }

  // The listeners in effect: a change made during a pass counts once the pass is over.
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  // Holds a pass open while it lives, for a caller whose pass covers more than Invoke (an event
  // list's persistent calls run before its listeners, in the same pass).
  class PassScope {
   public:
    explicit PassScope(ListenerList& list) : list_(list) { ++list_.passDepth_; }
    ~PassScope() {
      if (--list_.passDepth_ == 0 && !list_.pending_.empty()) list_.CommitPending();
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

   private:
    ListenerList& list_;
  };

  void Invoke(Args... args) {
    PassScope pass(*this);
    // Nothing changes the entries during a pass, so iterating them in place is the snapshot.
    for (const Entry& e : entries_) {
      if (e.owner.generation != 0 && !HandleTable::Alive(e.owner)) continue;
      e.call(args...);
    }
  }

 private:
  struct Entry {
    uint64_t id = 0;
    Handle owner;  // empty for free listeners
    ListenerKey key{};
    Callback call;
  };
  struct Change {
    enum class Kind { Add, Remove, RemoveLast, Clear } kind;
    Entry entry;
  };
  void Apply(Change change) {
    if (passDepth_ > 0) {
      pending_.push_back(std::move(change));
    } else {
      Commit(change);
    }
  }
  void CommitPending() {
    for (Change& c : pending_) Commit(c);
    pending_.clear();
  }
  void Commit(Change& change) {
    switch (change.kind) {
      case Change::Kind::Add: entries_.push_back(std::move(change.entry)); break;
      case Change::Kind::Remove: std::erase_if(entries_, [&](const Entry& e) { return e.id == change.entry.id; }); break;
      case Change::Kind::RemoveLast:
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
          if (it->owner == change.entry.owner && it->key == change.entry.key) {
            entries_.erase(std::next(it).base());
            break;
          }
        }
        break;
      case Change::Kind::Clear: entries_.clear(); break;
    }
  }

  std::vector<Entry> entries_;
  std::vector<Change> pending_;  // changes made during a pass, applied after it
  uint64_t nextId_ = 1;
  int passDepth_ = 0;
};

}  // namespace engine
