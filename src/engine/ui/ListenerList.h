#pragma once
// ListenerList<Args...>: code-only callbacks of a widget that carry values (a slider's new value,
// a drag's pointer data), beside the designer-wired EventList that cannot.
//
// Invoke calls the listeners in the order they were added. Changes made while invoking (adding,
// removing, a listener removing itself) take effect from the next Invoke. A listener bound to a
// scene object is skipped once that object is destroyed.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/EventList.h"

namespace engine {

template <class... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;

  ListenerId Add(Callback callback) { return Insert(std::move(callback), Handle{}); }
  // Skipped from the moment `owner` is destroyed.
  ListenerId Add(const Object& owner, Callback callback) { return Insert(std::move(callback), owner.GetHandle()); }
  void Remove(ListenerId id) {
    for (Entry& e : entries_) {
      if (e.id == id.value) MarkRemoved(e);
    }
    CompactIfIdle();
  }
  void Clear() {
    for (Entry& e : entries_) MarkRemoved(e);
    CompactIfIdle();
  }
  size_t Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
  }

  void Invoke(Args... args) {
    // Read by index with the count taken up front: a listener may add (and reallocate).
    const size_t count = entries_.size();
    ++invoking_;
    for (size_t i = 0; i < count; ++i) {
      const Entry& e = entries_[i];
      if (e.removed || (e.owner.generation != 0 && !HandleTable::Alive(e.owner))) continue;
      Callback call = e.call;  // the listener may remove itself
      call(args...);
    }
    if (--invoking_ == 0 && needsCompact_) Compact();
  }

 private:
  struct Entry {
    uint64_t id = 0;
    Callback call;
    Handle owner;  // empty for free listeners
    bool removed = false;
  };

  ListenerId Insert(Callback callback, Handle owner) {
    entries_.push_back(Entry{nextId_++, std::move(callback), owner, false});
    return ListenerId{entries_.back().id};
  }
  void MarkRemoved(Entry& e) {
    needsCompact_ = needsCompact_ || !e.removed;
    e.removed = true;
  }
  void CompactIfIdle() {
    if (invoking_ == 0 && needsCompact_) Compact();
  }
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    needsCompact_ = false;
  }

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  int invoking_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
