/*
 * Hands out handle-table slots, taking the most recently freed one first, and advances a slot's
 * generation on release so that handles to its former object stop matching.
 */
#include "engine/core/Object.h"

namespace engine {

Handle HandleTable::Allocate(Object& object) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[slot].object = &object;
  ++live_;
  return {slot, slots_[slot].generation};
}

void HandleTable::Release(Handle handle) {
  if (!Alive(handle)) return;
  Slot& s = slots_[handle.slot];
  s.object = nullptr;
  // Wrapping skips the reserved 0: 0xFFFFFFFF is followed by 1.
  if (++s.generation == 0) s.generation = 1;
  freeSlots_.push_back(handle.slot);
  --live_;
}

Object::~Object() {
  if (ownsHandle_) HandleTable::Release(handle_);
}

}  // namespace engine
