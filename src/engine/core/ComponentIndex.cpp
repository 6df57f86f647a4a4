/*
 * Keeps each component in its class's list and its position there in indexSlot_, so removal needs
 * no search.
 */
#include "engine/core/ComponentIndex.h"

#include <cassert>

namespace engine {

uint32_t detail::NewSearchTypeId() {
  static uint32_t next = 0;
  return next++;
}

void ComponentIndex::Add(Component& component) {
  assert(component.indexSlot_ < 0 && "a component is listed once");
  const uint32_t id = component.TypeId();
  if (id >= byClass_.size()) byClass_.resize(id + 1);
  std::vector<Component*>& members = byClass_[id];
  if (members.empty()) ++classesVersion_;
  component.indexSlot_ = static_cast<int32_t>(members.size());
  members.push_back(&component);
  ++size_;
  Changed();
}

// Swap-remove: order within a class means nothing.
void ComponentIndex::Remove(Component& component) {
  if (component.indexSlot_ < 0) return;
  std::vector<Component*>& members = byClass_[component.TypeId()];
  const auto slot = static_cast<size_t>(component.indexSlot_);
  assert(slot < members.size() && members[slot] == &component);
  members[slot] = members.back();
  members[slot]->indexSlot_ = static_cast<int32_t>(slot);
  members.pop_back();
  // Must follow the slot write above: when the component is itself the last member, that write
  // gives it its old slot back.
  component.indexSlot_ = -1;
  --size_;
  Changed();
}

// Growing searches_ may move its elements, so a returned reference holds only until a call with a
// higher id.
ComponentIndex::Search& ComponentIndex::SearchFor(uint32_t id) {
  if (id >= searches_.size()) searches_.resize(id + 1);
  return searches_[id];
}

}  // namespace engine
