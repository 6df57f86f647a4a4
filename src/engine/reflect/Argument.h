#pragma once
// The one constant argument a designer-wired call may carry, and how a C++ parameter type maps to it.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.h"

namespace engine {

enum class ArgKind { None, Bool, Int, Float, String, Object };
std::string_view ToString(ArgKind kind);

struct Argument {
  ArgKind kind = ArgKind::None;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  Ref<Object> objectValue;  // already the parameter's own type (component, Transform or object)
};

// The type a reference names, as content writers see it ("GameObject", "Transform", "Button").
template <class T>
std::string ReferenceTypeName() {
  if constexpr (std::is_same_v<T, GameObject>) {
    return "GameObject";
  } else if constexpr (std::is_same_v<T, Transform>) {
    return "Transform";
  } else {
    return std::string(ComponentTypeName(typeid(T)));
  }
}

// The thing of type T that the object carries: the object itself, its transform, or its first
// component of type T. Absent when it has none.
template <class T>
T* ReferenceOn(GameObject& object) {
  if constexpr (std::is_same_v<T, GameObject>) {
    return &object;
  } else if constexpr (std::is_same_v<T, Transform>) {
    return &object.GetTransform();
  } else {
    return object.GetComponent<T>();
  }
}

template <class T>
Object* ReferenceObjectOn(GameObject& object) {
  T* target = ReferenceOn<T>(object);
  if constexpr (std::is_base_of_v<Object, T>) {
    return target;
  } else {
    return dynamic_cast<Object*>(target);
  }
}

template <class T>
T* ReferenceCast(Object* object) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<T*>(object);
  } else {
    return dynamic_cast<T*>(object);
  }
}

// ArgTraits<P>: how parameter type P is carried in an Argument.
template <class P>
struct ArgTraits;

template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kKind = ArgKind::Bool;
  static std::string TypeName() { return "bool"; }
  static bool Get(const Argument& a) { return a.boolValue; }
};
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kKind = ArgKind::Int;
  static std::string TypeName() { return "int"; }
  static int Get(const Argument& a) { return a.intValue; }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kKind = ArgKind::Float;
  static std::string TypeName() { return "float"; }
  static float Get(const Argument& a) { return a.floatValue; }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kKind = ArgKind::String;
  static std::string TypeName() { return "string"; }
  static const std::string& Get(const Argument& a) { return a.stringValue; }
};
template <>
struct ArgTraits<const std::string&> : ArgTraits<std::string> {};
template <>
struct ArgTraits<std::string_view> : ArgTraits<std::string> {};

template <class T>
struct ArgTraits<T*> {
  static constexpr ArgKind kKind = ArgKind::Object;
  static std::string TypeName() { return ReferenceTypeName<T>(); }
  static T* Get(const Argument& a) { return ReferenceCast<T>(a.objectValue.Get()); }
  static Object* Resolve(GameObject& object) { return ReferenceObjectOn<T>(object); }
};
template <class T>
struct ArgTraits<Ref<T>> : ArgTraits<T*> {
  static Ref<T> Get(const Argument& a) { return Ref<T>(ArgTraits<T*>::Get(a)); }
};
template <class T>
struct ArgTraits<const Ref<T>&> : ArgTraits<Ref<T>> {};

}  // namespace engine
