#pragma once
// TypeBuilder<T>: writes the reflection table of T, one line per field and operation, in T's
// Reflect:
//
//   void CameraFocus::Reflect(TypeBuilder<CameraFocus>& t) {
//     t.field("FocusTimer", &CameraFocus::FocusTimer).range(0, 5)
//      .op("Focus", &CameraFocus::Focus);
//   }
//
// Plain structs used as fields (ranges, records, assets) have a Reflect of their own; their
// table is built on first use (StructInfo) and they need no registration.

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/reflect/ArgTraits.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// Reads a map of fields into `self` with the table `info`, reporting keys the table lacks, except
// the `reserved` ones, which the caller reads itself.
void ReadFields(const TypeInfo& info, void* self, const ContentNode& map, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved = {});
// Every field of the table, in table order.
ContentNode WriteFields(const TypeInfo& info, const void* self);

template <class T>
class TypeBuilder {
  using Erased = std::conditional_t<std::is_base_of_v<Object, T>, Object, T>;

 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A designer-set field. C is T or one of its bases.
  template <class C, class F>
    requires std::is_base_of_v<C, T>
  TypeBuilder& field(std::string name, F C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<F>::TypeName();
    f.read = [member](void* self, const ContentNode& n, LoadContext& ctx) {
      FieldCodec<F>::Read(n, Self(self)->*member, ctx);
    };
    f.write = [member](const void* self) { return FieldCodec<F>::Write(Self(const_cast<void*>(self))->*member); };
    info_.fields_.push_back(std::move(f));
    return *this;
  }

  // Slider limits for the field registered last.
  TypeBuilder& range(float min, float max) {
    if (!info_.fields_.empty()) info_.fields_.back().range = std::make_pair(min, max);
    return *this;
  }

  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& op(std::string name, void (C::*method)()) {
    OpInfo o;
    o.name = std::move(name);
    o.call = [method](void* self, const Argument&) { (Self(self)->*method)(); };
    info_.ops_.push_back(std::move(o));
    return *this;
  }

  template <class C, class P>
    requires std::is_base_of_v<C, T>
  TypeBuilder& op(std::string name, void (C::*method)(P)) {
    using Traits = ArgTraits<P>;
    OpInfo o;
    o.name = std::move(name);
    o.arg = Traits::kKind;
    o.argTypeName = Traits::TypeName();
    if constexpr (Traits::kKind == ArgKind::Object) o.resolveArg = &Traits::Resolve;
    o.call = [method](void* self, const Argument& a) { (Self(self)->*method)(Traits::Get(a)); };
    info_.ops_.push_back(std::move(o));
    return *this;
  }

  // Adds the fields and operations of base class B (which has its own Reflect).
  template <class B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<Object, B>, "base<B>() is for component hierarchies");
    TypeBuilder<B> b(info_);
    B::Reflect(b);
    return *this;
  }

 private:
  static T* Self(void* self) { return static_cast<T*>(static_cast<Erased*>(self)); }
  TypeInfo& info_;
};

// The struct's table, built once on first use.
template <ReflectedStruct S>
const TypeInfo& StructInfo() {
  static const TypeInfo info = [] {
    TypeInfo i(detail::TypeNameOf(typeid(S)), typeid(S));
    TypeBuilder<S> b(i);
    S::Reflect(b);
    return i;
  }();
  return info;
}

template <ReflectedStruct S>
std::string FieldCodec<S>::TypeName() {
  return StructInfo<S>().Name();
}

template <ReflectedStruct S>
void FieldCodec<S>::Read(const ContentNode& n, S& out, LoadContext& ctx) {
  if (!n.IsMap()) {
    detail::ReportType(n, ctx, TypeName());
    return;
  }
  ReadFields(StructInfo<S>(), &out, n, ctx);
}

template <ReflectedStruct S>
ContentNode FieldCodec<S>::Write(const S& v) {
  return WriteFields(StructInfo<S>(), &v);
}

}  // namespace engine
