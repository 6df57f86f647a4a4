/*
 * Finds and stores by scanning the slots; storing a type again, even with null, overwrites its
 * slot, so no type has two.
 */
#include "engine/core/InstanceRegistry.h"

namespace engine {

const InstanceRegistry::Slot* InstanceRegistry::Find(Key type) const {
  for (const Slot& slot : slots_) {
    if (slot.type == type) return &slot;
  }
  return nullptr;
}

void InstanceRegistry::Store(Key type, void* object, Handle handle) {
  for (Slot& slot : slots_) {
    if (slot.type != type) continue;
    slot.object = object;
    slot.handle = handle;
    return;
  }
  slots_.push_back({type, object, handle});
}

}  // namespace engine
