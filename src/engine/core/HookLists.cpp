#include "engine/core/HookLists.h"

namespace engine {
void HookLists::Add(Component& c) {
  for (int l = 0; l < Component::kListCount; ++l) {
    if ((c.unusedHooks_ & kUnusedBits[l]) || c.listIndex_[l] >= 0) continue;
    c.listIndex_[l] = static_cast<int32_t>(lists_[l].size());
    lists_[l].push_back(&c);
  }
  if (!c.started_ && c.startIndex_ < 0) {
    c.startIndex_ = static_cast<int32_t>(startQueue_.size());
    startQueue_.push_back(&c);
  }
}

void HookLists::Remove(Component& c) {
  // Entries are cleared, not erased, so a pass in progress keeps its positions.
  for (int l = 0; l < Component::kListCount; ++l) {
    if (c.listIndex_[l] < 0) continue;
    lists_[l][static_cast<size_t>(c.listIndex_[l])] = nullptr;
    c.listIndex_[l] = -1;
    dirty_[l] = true;
  }
  if (c.startIndex_ >= 0) {
    startQueue_[static_cast<size_t>(c.startIndex_)] = nullptr;
    c.startIndex_ = -1;
  }
}

void HookLists::Compact(Component::List l) {
  auto& list = lists_[l];
  size_t out = 0;
  for (Component* c : list) {
    if (!c) continue;
    c->listIndex_[l] = static_cast<int32_t>(out);
    list[out++] = c;
  }
  list.resize(out);
  dirty_[l] = false;
}

void HookLists::RunStarts() {
  const size_t count = startQueue_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    startQueue_[i] = nullptr;
    c->startIndex_ = -1;
    if (c->enableDelivered_ && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
  // Components enabled during these Starts wait for the next frame.
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(count));
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    if (startQueue_[i]) startQueue_[i]->startIndex_ = static_cast<int32_t>(i);
  }
}

void HookLists::Run(Component::List l) {
  static constexpr void (Component::*kHooks[Component::kListCount])() = {&Component::Update, &Component::LateUpdate,
                                                                         &Component::FixedUpdate};
  auto& list = lists_[l];
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c || !c->started_) continue;
    (c->*kHooks[l])();
    // The hook may have removed (or destroyed) this very component: look again before touching it.
    if (list[i] == c && (c->unusedHooks_ & kUnusedBits[l])) {
      list[i] = nullptr;
      c->listIndex_[l] = -1;
      dirty_[l] = true;
    }
  }
  if (dirty_[l]) Compact(l);
}

}  // namespace engine
