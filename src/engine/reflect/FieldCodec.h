#pragma once
// FieldCodec<T>: how one field type is read from content and written back.
//
//   static std::string TypeName();                                   for messages and the schema
//   static void Read(const ContentNode& n, T& out, LoadContext& ctx);
//   static ContentNode Write(const T& value);
//   static FieldShape Shape();                                       optional: for the schema
//
// Read reports problems through the context and leaves the field unchanged on error. Write gives
// the canonical form of the value, which Read accepts and reads back as the same value.
//
// Built in here: bool, integers, float/double, std::string, Vec2/Vec3/Vec4 ([x, y, z]), Quat
// (Euler degrees [x, y, z]), enums with EnumNames, Ref<T> (an object path), std::vector of any
// field type, and reflected structs (a map of their fields; the table's machinery is in
// TypeBuilder.h, which the source that uses such a field includes). Other field types bring their
// own specialization beside their definition (EventList, AssetRef, LayerMask).

#include <cstdint>
#include <limits>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/core/NearestNames.h"
#include "engine/reflect/FieldShape.h"
#include "engine/math/Math.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/reflect/References.h"

namespace engine {

template <class T>
concept ReflectedStruct = !std::is_base_of_v<Object, T> && requires(TypeBuilder<T>& b) { T::Reflect(b); };

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::kValues; };

namespace detail {
void ReportType(const ContentNode& node, LoadContext& ctx, std::string_view expected);
// For a quoted scalar that would read as `expected` ("bool", "int" or "float") without its quotes,
// the advice to remove them; empty otherwise.
std::string QuoteHint(const ContentNode& node, std::string_view expected);
std::string TypeNameOf(const std::type_info& type);
ContentNode Scalar(std::string text);
ContentNode Quoted(std::string text);
// The shortest text that reads back as the same value.
ContentNode Number(float value);
ContentNode Number(double value);
bool ReadFloats(const ContentNode& node, LoadContext& ctx, float* out, int count, std::string_view typeName);
ContentNode WriteFloats(const float* values, int count);
// Euler degrees [x, y, z] in [0, 360), to a thousandth of a degree: float noise from the
// quaternion does not reach the text.
ContentNode WriteRotation(const Quat& rotation);
// A reference target's object path from its scene root; null for none.
ContentNode WritePath(Object* target);
}  // namespace detail

// The codec's Shape(), or Any when it has none.
template <class T>
FieldShape ShapeOf() {
  if constexpr (requires { FieldCodec<T>::Shape(); }) {
    return FieldCodec<T>::Shape();
  } else {
    return {};
  }
}

template <>
struct FieldCodec<bool> {
  static std::string TypeName() { return "bool"; }
  static void Read(const ContentNode& n, bool& out, LoadContext& ctx) {
    if (auto v = n.AsBool()) {
      out = *v;
    } else {
      detail::ReportType(n, ctx, TypeName());
    }
  }
  static ContentNode Write(const bool& v) { return detail::Scalar(v ? "true" : "false"); }
  static FieldShape Shape() { return {FieldShape::Kind::Bool}; }
};

template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct FieldCodec<I> {
  static std::string TypeName() { return "int"; }
  static void Read(const ContentNode& n, I& out, LoadContext& ctx) {
    auto v = n.AsInt();
    if (!v || *v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
        *v > static_cast<int64_t>(std::numeric_limits<I>::max())) {
      detail::ReportType(n, ctx, TypeName());
      return;
    }
    out = static_cast<I>(*v);
  }
  static ContentNode Write(const I& v) { return detail::Scalar(std::to_string(v)); }
  static FieldShape Shape() { return {FieldShape::Kind::Int}; }
};

template <class F>
  requires std::is_floating_point_v<F>
struct FieldCodec<F> {
  static std::string TypeName() { return "float"; }
  static void Read(const ContentNode& n, F& out, LoadContext& ctx) {
    // A number past the type's range would read as infinity, which content may not write.
    if (auto v = n.AsNumber(); v && std::isfinite(static_cast<F>(*v))) {
      out = static_cast<F>(*v);
    } else {
      detail::ReportType(n, ctx, TypeName());
    }
  }
  static ContentNode Write(const F& v) { return detail::Number(v); }
  static FieldShape Shape() { return {FieldShape::Kind::Number}; }
};

// Null reads as the empty string; strings are written quoted, so "true" or "7" stay strings.
template <>
struct FieldCodec<std::string> {
  static std::string TypeName() { return "string"; }
  static void Read(const ContentNode& n, std::string& out, LoadContext& ctx) {
    if (n.IsScalar()) {
      out = n.Scalar();
    } else if (n.IsNull()) {
      out.clear();
    } else {
      detail::ReportType(n, ctx, TypeName());
    }
  }
  static ContentNode Write(const std::string& v) { return detail::Quoted(v); }
  static FieldShape Shape() { return {FieldShape::Kind::String}; }
};

template <int N>
struct VectorCodec {
  static std::string TypeName() { return "Vector" + std::to_string(N); }
  template <class V>
  static void Read(const ContentNode& n, V& out, LoadContext& ctx) {
    float values[N];
    if (detail::ReadFloats(n, ctx, values, N, TypeName())) {
      for (int i = 0; i < N; ++i) out[i] = values[i];
    }
  }
  template <class V>
  static ContentNode Write(const V& v) {
    float values[N];
    for (int i = 0; i < N; ++i) values[i] = v[i];
    return detail::WriteFloats(values, N);
  }
  static FieldShape Shape() { return {FieldShape::Kind::Numbers, N}; }
};
template <>
struct FieldCodec<Vec2> : VectorCodec<2> {};
template <>
struct FieldCodec<Vec3> : VectorCodec<3> {};
template <>
struct FieldCodec<Vec4> : VectorCodec<4> {};

// Rotations are Euler degrees [x, y, z], applied z, then x, then y.
template <>
struct FieldCodec<Quat> {
  static std::string TypeName() { return "rotation"; }
  static void Read(const ContentNode& n, Quat& out, LoadContext& ctx) {
    float e[3];
    if (detail::ReadFloats(n, ctx, e, 3, "rotation (Euler degrees [x, y, z])")) out = Euler(e[0], e[1], e[2]);
  }
  static ContentNode Write(const Quat& q) { return detail::WriteRotation(q); }
  static FieldShape Shape() { return {FieldShape::Kind::Numbers, 3}; }
};

template <NamedEnum E>
struct FieldCodec<E> {
  static std::string TypeName() { return "enum " + detail::TypeNameOf(typeid(E)); }
  static void Read(const ContentNode& n, E& out, LoadContext& ctx) {
    if (n.IsScalar()) {
      for (const auto& [value, name] : EnumNames<E>::kValues) {
        if (n.Scalar() == name) {
          out = value;
          return;
        }
      }
    }
    std::string names;
    std::vector<std::string> known;
    for (const auto& [value, name] : EnumNames<E>::kValues) {
      names += (names.empty() ? "" : ", ") + std::string(name);
      known.emplace_back(name);
    }
    ctx.Error(n, "expected one of " + names + ", found " +
                     (n.IsScalar() ? "'" + std::string(n.Scalar()) + "'" + DidYouMean(n.Scalar(), known) : std::string(n.KindName())));
  }
  // A value without a name cannot be read back; it is written as its number for the reader of
  // the text to see.
  static ContentNode Write(const E& v) {
    for (const auto& [value, name] : EnumNames<E>::kValues) {
      if (value == v) return detail::Scalar(std::string(name));
    }
    return detail::Scalar(std::to_string(static_cast<int64_t>(v)));
  }
  static FieldShape Shape() {
    FieldShape shape{FieldShape::Kind::Enum};
    for (const auto& [value, name] : EnumNames<E>::kValues) shape.values.emplace_back(name);
    return shape;
  }
};

// References: the path of an object from the scene root, or null for none; the reference's type
// picks what on that object it names (References.h). Resolved in the second step of loading.
// Written back, a reference to a component names the component's object, so it reads back as
// that object's first component of the type.
template <class T>
struct FieldCodec<Ref<T>> {
  static std::string TypeName() { return "reference to " + ReferenceTypeName<T>(); }
  static void Read(const ContentNode& n, Ref<T>& out, LoadContext& ctx) {
    if (n.IsNull()) {
      out.Reset();
      return;
    }
    if (!n.IsScalar()) {
      ctx.Error(n, "expected an object path for a " + TypeName() + ", found " + std::string(n.KindName()));
      return;
    }
    // Two pointers: small enough for std::function to hold without allocating.
    ctx.ResolveLater([&out, node = &n](LoadContext& c) {
      GameObject* object = c.ResolveObject(*node, node->Scalar());
      if (!object) return;
      T* target = ReferenceOn<T>(*object);
      if (!target) {
        c.Error(*node, "object '" + std::string(node->Scalar()) + "' has no " + ReferenceTypeName<T>());
        return;
      }
      out = Ref<T>(target);
    });
  }
  static ContentNode Write(const Ref<T>& v) { return detail::WritePath(ReferenceObject(v.Get())); }
  static FieldShape Shape() { return {FieldShape::Kind::Reference}; }

 private:
  static Object* ReferenceObject(T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return target;
    } else {
      return dynamic_cast<Object*>(target);
    }
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string TypeName() { return "list of " + FieldCodec<T>::TypeName(); }
  static void Read(const ContentNode& n, std::vector<T>& out, LoadContext& ctx) {
    if (n.IsNull()) {
      out.clear();
      return;
    }
    if (!n.IsSequence()) {
      detail::ReportType(n, ctx, TypeName());
      return;
    }
    // Sized first: references resolved later point into the elements, which must not move.
    out.clear();
    out.resize(n.Items().size());
    for (size_t i = 0; i < out.size(); ++i) {
      FieldScope scope(ctx, "[" + std::to_string(i) + "]");
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        FieldCodec<bool>::Read(n.Items()[i], b, ctx);
        out[i] = b;
      } else {
        FieldCodec<T>::Read(n.Items()[i], out[i], ctx);
      }
    }
  }
  static ContentNode Write(const std::vector<T>& v) {
    ContentNode seq = ContentNode::MakeSequence({});
    for (const auto& item : v) seq.Append(FieldCodec<T>::Write(item));
    return seq;
  }
  static FieldShape Shape() {
    FieldShape shape{FieldShape::Kind::List};
    shape.item = std::make_shared<const FieldShape>(ShapeOf<T>());
    return shape;
  }
};

// A reflected struct is a map of its fields; keys it lacks keep their values. The work is done by
// function templates defined in TypeBuilder.h, which knows the struct's fields.
namespace detail {
template <class S>
std::string StructTypeName();
template <class S>
void ReadStruct(const ContentNode& n, S& out, LoadContext& ctx);
template <class S>
ContentNode WriteStruct(const S& v);
template <class S>
FieldShape StructShape();
}  // namespace detail

template <ReflectedStruct S>
struct FieldCodec<S> {
  static std::string TypeName() { return detail::StructTypeName<S>(); }
  static void Read(const ContentNode& n, S& out, LoadContext& ctx) { detail::ReadStruct(n, out, ctx); }
  static ContentNode Write(const S& v) { return detail::WriteStruct(v); }
  static FieldShape Shape() { return detail::StructShape<S>(); }
};

}  // namespace engine
