#pragma once
// InstanceRegistry: at most one object per type, for the scene-wide single instances a World has
// (the game's managers, the analytics sender). Each SceneGraph owns one, so what a World stores
// here ends with it and no other World sees it.
//
// Entries are generational references: a stored object that has been destroyed reads as absent.
// The type is the key, so Set<Base>(derived) and Get<Derived>() are different entries.

#include <vector>

#include "engine/core/Object.h"

namespace engine {

class InstanceRegistry {
 public:
  // May be absent: never set, cleared, or destroyed since.
  template <class T>
  T* Get() const {
    const Slot* slot = Find(KeyOf<T>());
    return slot && HandleTable::Alive(slot->handle) ? static_cast<T*>(slot->object) : nullptr;
  }
  // `object` is an engine Object (or an interface one implements); null clears the entry.
  template <class T>
  void Set(T* object) {
    const Ref<T> ref(object);
    Store(KeyOf<T>(), ref.Get(), ref.GetHandle());
  }

 private:
  // One address per type: comparing type_info may compare names, and managers are read every
  // frame.
  using Key = const void*;
  template <class T>
  static Key KeyOf() {
    static const char key = 0;
    return &key;
  }
  struct Slot {
    Key type;
    void* object;  // a T* for the slot's type
    Handle handle;
  };
  const Slot* Find(Key type) const;
  void Store(Key type, void* object, Handle handle);

  std::vector<Slot> slots_;  // a handful of types: a linear search beats a map
};

}  // namespace engine
