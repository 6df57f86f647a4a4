/*
 * Gives objects handles that can be checked after the object is gone. A handle pairs a slot with
 * the generation the slot had when it was handed out; releasing bumps the generation, so older
 * handles to a reused slot stop matching.
 */
#include "platform/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
  std::vector<uint32_t> freeSlots;
  size_t live = 0;
};
// Built on first use, so objects created during static initialisation find it ready.
Table& TheTable() {
  static Table table;
  return table;
}
}  // namespace

Handle HandleTable::Allocate(Object& object) {
  Table& t = TheTable();
  uint32_t slot;
  // The slot freed last is reused first: after {1, 1} is released, the next object gets {1, 2}.
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[slot].object = &object;
  ++t.live;
  return {slot, t.slots[slot].generation};
}

void HandleTable::Release(Handle handle) {
  Table& t = TheTable();
  // A stale or repeated release stops here, so no slot enters the free list twice.
  if (!Alive(handle)) return;
  Slot& s = t.slots[handle.slot];
  s.object = nullptr;
  // Skip 0 on wrap-around so a default Handle never matches.
  if (++s.generation == 0) s.generation = 1;
  t.freeSlots.push_back(handle.slot);
  --t.live;
}

bool HandleTable::Alive(Handle handle) {
  const Table& t = TheTable();
  return handle.generation != 0 && handle.slot < t.slots.size() &&
         t.slots[handle.slot].generation == handle.generation && t.slots[handle.slot].object != nullptr;
}

Object* HandleTable::Find(Handle handle) { return Alive(handle) ? TheTable().slots[handle.slot].object : nullptr; }

size_t HandleTable::LiveCount() { return TheTable().live; }

Object::~Object() {
  if (ownsHandle_) HandleTable::Release(handle_);
}

}  // namespace engine
