/*
 * Ties each C++ parameter type to the Argument member that carries it: kKind names the member and
 * Get reads it back in the parameter's form. The primary template is only declared, so an
 * operation with an unlisted parameter type fails to compile. Reference and view forms inherit the
 * value form's traits.
 */
#pragma once
// ArgTraits<P>: how an operation's parameter type P is carried in an Argument.

#include <string>
#include <string_view>

#include "engine/reflect/Argument.h"
#include "engine/reflect/References.h"

namespace engine {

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
  // Refers into the Argument, which must therefore outlive a std::string_view made from it.
  static const std::string& Get(const Argument& a) { return a.stringValue; }
};
template <>
struct ArgTraits<const std::string&> : ArgTraits<std::string> {};
template <>
struct ArgTraits<std::string_view> : ArgTraits<std::string> {};

// Object parameters alone have Resolve: content names a GameObject, while the parameter may want
// something found on it.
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
