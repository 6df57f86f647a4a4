/*
 * Each component stores its own position in these vectors, so taking one off writes null at a
 * known index instead of searching. Add and Remove may be called from the very callbacks RunStarts
 * and Run make, so both passes fix their length first and read by index: growth neither
 * invalidates the loop nor lengthens it. Gaps stay until the end of a pass closes them and renews
 * the stored positions.
 */
#include "engine/core/HookLists.h"

#include <algorithm>

namespace engine {

void HookLists::Add(Component& c) {
  for (int h = 0; h < kFrameHookCount; ++h) {
    // An index of 0 or more means already listed, so a repeated Add changes nothing.
    if (!ComponentHooks::Has(c.frameHooks_, static_cast<FrameHook>(h)) || c.listIndex_[h] >= 0) continue;
    c.listIndex_[h] = static_cast<int32_t>(lists_[h].size());
    lists_[h].push_back(&c);
  }
  if (!c.started_ && c.startIndex_ < 0) {
    c.startIndex_ = static_cast<int32_t>(startQueue_.size());
    startQueue_.push_back(&c);
  }
}

void HookLists::Remove(Component& c) {
  // Entries are cleared, not erased, so a pass in progress keeps its positions.
  for (int h = 0; h < kFrameHookCount; ++h) {
    if (c.listIndex_[h] < 0) continue;
    lists_[h][static_cast<size_t>(c.listIndex_[h])] = nullptr;
    c.listIndex_[h] = -1;
    dirty_[h] = true;
  }
  if (c.startIndex_ >= 0) {
    startQueue_[static_cast<size_t>(c.startIndex_)] = nullptr;
    c.startIndex_ = -1;
  }
}

void HookLists::Compact(FrameHook hook) {
  auto& list = lists_[hook];
  size_t out = 0;
  for (Component* c : list) {
    if (!c) continue;
    // With [A, null, C], C moves from 2 to 1 and its index follows; a stale index would make
    // Remove clear the wrong entry.
    c->listIndex_[hook] = static_cast<int32_t>(out);
    list[out++] = c;
  }
  list.resize(out);
  dirty_[hook] = false;
}

size_t HookLists::Listed(FrameHook hook) const {
  const auto& list = lists_[hook];
  return list.size() - static_cast<size_t>(std::count(list.begin(), list.end(), nullptr));
}

void HookLists::RunStarts() {
  const size_t count = startQueue_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    startQueue_[i] = nullptr;
    c->startIndex_ = -1;
    if (c->enableDelivered_ && !c->started_) {
      // Set before the call, so a component taken off and listed again inside its own Start is not
      // queued for a second one.
      c->started_ = true;
      c->Start();
    }
  }
  // Components enabled during these Starts wait for the next frame.
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(count));
  // The erase moved the remaining entries down by `count`, so their stored positions must follow.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    if (startQueue_[i]) startQueue_[i]->startIndex_ = static_cast<int32_t>(i);
  }
}

void HookLists::Run(FrameHook hook) {
  static constexpr void (Component::*kCalls[kFrameHookCount])() = {&Component::Update, &Component::LateUpdate,
                                                                   &Component::FixedUpdate};
  auto& list = lists_[hook];
  // Components listed during the pass are past `count`; entries cleared during it read null.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c && c->started_) (c->*kCalls[hook])();
  }
  if (dirty_[hook]) Compact(hook);
}

}  // namespace engine
