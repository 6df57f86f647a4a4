#pragma once
// ColliderField<T>: a designer field of a collider that tells its physics world when it is
// written, so that a step visits only the colliders whose fields or transforms changed.
//
// Reads convert to T (`if (box.isTrigger)`, `float r = sphere.radius`); Get() gives the value
// where a conversion does not apply (vector arithmetic: `box.size.Get() * scale`). Writes assign
// the whole value (`box.size = Vec3(2, 1, 2)`): there is no writable access to a part of it.
// Scene loading and other reflected writes go through the same assignment.

#include <string>

#include "engine/content/ContentNode.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

class Collider;
// Defined in Collider.cpp: queues the collider for its world's next step.
void NoteColliderFieldWrite(Collider& owner);

template <class T>
class ColliderField {
 public:
  ColliderField(Collider& owner, T value) : owner_(owner), value_(value) {}
  ColliderField(const ColliderField&) = delete;
  ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }

  ColliderField& operator=(const T& value) {
    value_ = value;
    NoteColliderFieldWrite(owner_);
    return *this;
  }
  operator const T&() const { return value_; }
  const T& Get() const { return value_; }
  friend bool operator==(const ColliderField& field, const T& value) { return field.value_ == value; }

 private:
  Collider& owner_;
  T value_;
};

// The field reads, writes and describes itself as T.
template <class T>
struct FieldCodec<ColliderField<T>> {
  static std::string TypeName() { return FieldCodec<T>::TypeName(); }
  static void Read(const ContentNode& n, ColliderField<T>& out, LoadContext& ctx) {
    T value = out.Get();
    FieldCodec<T>::Read(n, value, ctx);
    if (!(value == out.Get())) out = value;
  }
  static ContentNode Write(const ColliderField<T>& v) { return FieldCodec<T>::Write(v.Get()); }
  static FieldShape Shape() { return ShapeOf<T>(); }
};

}  // namespace engine
