#pragma once
// TypeBuilder<T>: writes the reflection table of T, one line per field and operation, in T's
// Reflect:
//
//   void CameraFocus::Reflect(TypeBuilder<CameraFocus>& t) {
//     t.about("Turns the camera toward a point for a while")
//      .field("FocusTimer", &CameraFocus::FocusTimer).about("How long the camera stays").unit("s").range(0, 5)
//      .op("Focus", &CameraFocus::Focus).about("Starts the turn");
//   }
//
// about() describes what was added last: the type itself before its first field or operation.
// unit() belongs to the field or operation added last, range() to the field added last. Defaults are not written here: they are
// read from a default-constructed instance (TypeInfo::Defaults).
//
// Plain structs used as fields (ranges, records, assets) have a Reflect of their own; their
// table is built on first use (StructInfo) and they need no registration.

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/reflect/ArgTraits.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

template <ReflectedStruct S>
const TypeInfo& StructInfo();

namespace detail {
// The reflected struct a field of type F holds, alone or as the items of a list.
template <class F>
struct HeldStruct {
  static constexpr const TypeInfo* (*kInfo)() = nullptr;
};
template <ReflectedStruct S>
struct HeldStruct<S> {
  static const TypeInfo* Info() { return &StructInfo<S>(); }
  static constexpr const TypeInfo* (*kInfo)() = &Info;
};
template <class F>
struct HeldStruct<std::vector<F>> : HeldStruct<F> {};
template <class F>
inline constexpr bool kHoldsStruct = ReflectedStruct<F>;
template <class F>
inline constexpr bool kHoldsStruct<std::vector<F>> = ReflectedStruct<F>;

// Every event list among the fields of the reflected struct `value` (or of each item of a list).
template <class S>
void VisitHeldEventLists(const S& value, const std::function<void(const EventList&)>& visit) {
  for (const FieldInfo& field : HeldStruct<S>::kInfo()->Fields()) {
    if (field.eachEventList) field.eachEventList(&value, visit);
  }
}
template <class S>
void VisitHeldEventLists(const std::vector<S>& items, const std::function<void(const EventList&)>& visit) {
  for (const S& item : items) VisitHeldEventLists(item, visit);
}

// What a builder added last, for about(), unit() and range().
enum class Added { Type, Field, Op };
}  // namespace detail

// Reads a map of fields into `self` with the table `info`, reporting keys the table lacks, except
// the `reserved` ones, which the caller reads itself.
void ReadFields(const TypeInfo& info, void* self, const ContentNode& map, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved = {});
// Every field of the table, in table order.
ContentNode WriteFields(const TypeInfo& info, const void* self);

template <class T>
class TypeBuilder {
  using Erased = std::conditional_t<std::is_base_of_v<Object, T>, Object, T>;
  using EventListVisit = std::function<void(const EventList&)>;

 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {
    if constexpr (ReflectedStruct<T>) {
      info_.defaults_ = [&info] {
        const T instance{};
        return WriteFields(info, &instance);
      };
    }
  }

  // A designer-set field. C is T or one of its bases.
  template <class C, class F>
    requires std::is_base_of_v<C, T>
  TypeBuilder& field(std::string name, F C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<F>::TypeName();
    f.structInfo = detail::HeldStruct<F>::kInfo;
    f.shape = ShapeOf<F>();
    f.read = [member](void* self, const ContentNode& n, LoadContext& ctx) {
      FieldCodec<F>::Read(n, Self(self)->*member, ctx);
    };
    f.write = [member](const void* self) { return FieldCodec<F>::Write(Self(const_cast<void*>(self))->*member); };
    if constexpr (std::is_same_v<F, EventList>) {
      f.eachEventList = [member](const void* self, const EventListVisit& visit) { visit(Self(const_cast<void*>(self))->*member); };
    } else if constexpr (detail::kHoldsStruct<F>) {
      f.eachEventList = [member](const void* self, const EventListVisit& visit) {
        detail::VisitHeldEventLists(Self(const_cast<void*>(self))->*member, visit);
      };
    }
    info_.fields_.push_back(std::move(f));
    last_ = Last::Field;
    return *this;
  }

  // One line for designers about the type, or the field or operation added last.
  TypeBuilder& about(std::string text) {
    switch (last_) {
      case Last::Type: info_.about_ = std::move(text); break;
      case Last::Field: info_.fields_.back().about = std::move(text); break;
      case Last::Op: info_.ops_.back().about = std::move(text); break;
    }
    return *this;
  }

  // The unit of the field added last, or of the argument of the operation added last: "s", "m",
  // "degrees", "0..1".
  TypeBuilder& unit(std::string text) {
    if (last_ == Last::Field) info_.fields_.back().unit = std::move(text);
    if (last_ == Last::Op) info_.ops_.back().unit = std::move(text);
    return *this;
  }

  // Slider limits for the field added last.
  TypeBuilder& range(float min, float max) {
    if (last_ == Last::Field) info_.fields_.back().range = std::make_pair(min, max);
    return *this;
  }

  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& op(std::string name, void (C::*method)()) {
    OpInfo o;
    o.name = std::move(name);
    o.call = [method](void* self, const Argument&) { (Self(self)->*method)(); };
    info_.ops_.push_back(std::move(o));
    last_ = Last::Op;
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
    last_ = Last::Op;
    return *this;
  }

  // Adds the fields and operations of base class B (which has its own Reflect); the purpose of
  // B does not replace T's.
  template <class B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<Object, B>, "base<B>() is for component hierarchies");
    std::string purpose = info_.about_;
    TypeBuilder<B> b(info_);
    B::Reflect(b);
    info_.about_ = std::move(purpose);
    last_ = b.last_;
    return *this;
  }

 private:
  template <class>
  friend class TypeBuilder;
  using Last = detail::Added;

  static T* Self(void* self) { return static_cast<T*>(static_cast<Erased*>(self)); }
  TypeInfo& info_;
  Last last_ = Last::Type;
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

namespace detail {

template <class S>
std::string StructTypeName() {
  return StructInfo<S>().Name();
}

template <class S>
void ReadStruct(const ContentNode& n, S& out, LoadContext& ctx) {
  if (!n.IsMap()) {
    ReportType(n, ctx, StructTypeName<S>());
    return;
  }
  ReadFields(StructInfo<S>(), &out, n, ctx);
}

template <class S>
ContentNode WriteStruct(const S& v) {
  return WriteFields(StructInfo<S>(), &v);
}

template <class S>
FieldShape StructShape() {
  FieldShape shape{FieldShape::Kind::Struct};
  shape.structInfo = HeldStruct<S>::kInfo;
  return shape;
}

}  // namespace detail

}  // namespace engine
