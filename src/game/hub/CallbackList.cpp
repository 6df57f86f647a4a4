#include "game/hub/CallbackList.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace game {

void CallbackList::Invoke() {
  ++passDepth_;
  // Changes during the pass are deferred, so the entries stay as they were when it began.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry& e = entries_[i];
    if (!engine::HandleTable::Alive(e.handle)) continue;
    try {
      e.call(e.self);
    } catch (const std::exception& ex) {
      engine::Log::Error(std::string("A registered callback failed: ") + ex.what(), engine::HandleTable::Find(e.handle));
    }
  }
  if (--passDepth_ == 0 && !deferred_.empty()) {
    // Applied in the order made: a removal sees the additions made before it.
    for (const Change& c : deferred_) Commit(c);
    deferred_.clear();
  }
}

void CallbackList::Apply(const Change& change) {
  if (passDepth_ > 0) {
    deferred_.push_back(change);
  } else {
    Commit(change);
  }
}

void CallbackList::Commit(const Change& change) {
  if (change.kind == Change::Kind::Add) {
    entries_.push_back(change.entry);
    return;
  }
  auto it = std::find(entries_.rbegin(), entries_.rend(), change.entry);
  if (it != entries_.rend()) entries_.erase(std::next(it).base());
}

void CallbackList::Clear() {
  entries_.clear();
  deferred_.clear();
}

}  // namespace game
