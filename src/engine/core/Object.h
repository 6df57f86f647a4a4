#pragma once
// Identity of scene objects and generational references to them.
//
// Every GameObject and Component holds a Handle: a slot in one process-wide table plus the
// slot's generation. Destroying the object bumps the generation, so every Ref<T> to it reads as
// absent from then on, even after the slot is reused by a new object.

#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct Handle {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const Handle&) const = default;
};

class Object;

namespace detail {
struct HandleSlot {
  Object* object = nullptr;
  uint32_t generation = 1;  // never 0, so a default Handle never matches
};
}  // namespace detail

// The process-wide slot table. Single-threaded.
class HandleTable {
 public:
  static Handle Allocate(Object& object);
  static void Release(Handle handle);
  // Inline: every Ref read and every callback-list entry asks it. Releasing a slot bumps its
  // generation, so a matching generation alone means live (slot 0 never matches a live handle).
  // Every handle comes from Allocate (or is the default one, slot 0) and the table never
  // shrinks, so the slot is always in range.
  static bool Alive(Handle handle) {
    assert(handle.slot < slots_.size() && "a Handle that no HandleTable::Allocate made");
    return slots_[handle.slot].generation == handle.generation;
  }
  // The object behind a live handle, or nullptr.
  static Object* Find(Handle handle) { return Alive(handle) ? slots_[handle.slot].object : nullptr; }
  static size_t LiveCount() { return live_; }

 private:
  using Slot = detail::HandleSlot;
  static inline std::vector<Slot> slots_{Slot{}};  // slot 0 is never handed out
  static inline std::vector<uint32_t> freeSlots_;
  static inline size_t live_ = 0;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  Handle GetHandle() const { return handle_; }
  // Human-readable identity for log lines: the object's path in its scene.
  virtual std::string Describe() const = 0;

 protected:
  Object() : handle_(HandleTable::Allocate(*this)) {}
  // For parts that share their owner's identity (a GameObject's Transform).
  explicit Object(Handle shared) : handle_(shared), ownsHandle_(false) {}

 private:
  Handle handle_;
  bool ownsHandle_ = true;
};

// A reference to a scene object that never dangles: Get() is nullptr once the target is
// destroyed. T may be any type whose objects are Objects (a component, a GameObject, a Transform,
// or an interface a component implements).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), handle_(HandleOf(target)) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : ptr_(other.Get()), handle_(ptr_ ? other.GetHandle() : Handle{}) {}

  T* Get() const { return ptr_ && HandleTable::Alive(handle_) ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "Ref to a missing or destroyed object: test it (if (ref)) before use");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void Reset() { *this = Ref(); }
  Handle GetHandle() const { return handle_; }
  // Two refs are equal when they name the same target (or both are absent).
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  static Handle HandleOf(T* target) {
    if (!target) return {};
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<const Object*>(target)->GetHandle();
    } else {
      const auto* object = dynamic_cast<const Object*>(target);
      assert(object && "Ref<T> needs a target that is an engine Object");
      return object ? object->GetHandle() : Handle{};
    }
  }

  T* ptr_ = nullptr;
  Handle handle_;
};

}  // namespace engine
