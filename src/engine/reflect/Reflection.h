#pragma once
// Reflection: the one registry of component types, their designer-set fields and the operations
// designers may wire from event lists. Scene loading, the content checker and tests all read it.
//
// A component registers once, next to its class, with a table:
//
//   void CameraFocus::Reflect(TypeBuilder<CameraFocus>& t) {
//     t.field("FocusTimer", &CameraFocus::FocusTimer)
//      .op("Focus", &CameraFocus::Focus);
//   }
//   REGISTER_COMPONENT(CameraFocus);   // in the .cpp, inside the class's namespace
//
// Plain structs used as fields (ranges, records) have a Reflect of their own and no registration.
// Field types: bool, int, float, double, std::string, Vec2/Vec3/Vec4 (lists), Quat (Euler degrees),
// enums with EnumNames, Ref<T> (object paths, resolved after every object exists), EventList,
// std::vector of any of these, and reflected structs.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/reflect/Argument.h"
#include "engine/reflect/LoadContext.h"

namespace engine {

struct FieldInfo {
  std::string name;
  std::string typeName;
  // `self` is the owner erased to Object* for objects and components, to the struct's own type
  // otherwise.
  std::function<void(void* self, const ContentNode& value, LoadContext& ctx)> read;
  std::function<ContentNode(const void* self)> write;
  std::optional<std::pair<float, float>> range;  // designer-facing slider limits, if any
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::string argTypeName;
  Object* (*resolveArg)(GameObject&) = nullptr;  // object arguments: the parameter's type on an object
  std::function<void(void* self, const Argument& arg)> call;
};

class TypeInfo {
 public:
  TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

  const std::string& Name() const { return name_; }
  std::type_index Type() const { return type_; }
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  const std::vector<OpInfo>& Ops() const { return ops_; }
  const FieldInfo* FindField(std::string_view name) const;
  // Operations may be overloaded by their argument: FindOp without a kind gives the first one
  // registered under the name.
  const OpInfo* FindOp(std::string_view name) const;
  const OpInfo* FindOp(std::string_view name, ArgKind arg) const;

  bool IsComponent() const { return static_cast<bool>(create_); }
  std::unique_ptr<Component> Create() const { return create_(); }
  // The thing of this type an object carries (itself, its transform or a component); may be absent.
  Object* TargetOn(GameObject& object) const { return targetOn_ ? targetOn_(object) : nullptr; }

 private:
  template <class T>
  friend class TypeBuilder;
  friend class TypeRegistry;

  std::string name_;
  std::type_index type_;
  std::vector<FieldInfo> fields_;
  std::vector<OpInfo> ops_;
  std::function<std::unique_ptr<Component>()> create_;
  Object* (*targetOn_)(GameObject&) = nullptr;
};

template <class T>
class TypeBuilder;

// Enum fields read their names from a specialization:
//   template <> struct engine::EnumNames<Mode> {
//     static constexpr std::pair<Mode, std::string_view> kValues[] = {{Mode::A, "A"}, ...};
//   };
template <class E>
struct EnumNames;

template <class T>
concept ReflectedStruct = !std::is_base_of_v<Object, T> && requires(TypeBuilder<T>& b) { T::Reflect(b); };

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::kValues; };

// FieldCodec<T>: reads and writes one field type. Read reports problems through the context and
// leaves the field unchanged on error.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
void ReportType(const ContentNode& node, LoadContext& ctx, std::string_view expected);
std::string TypeNameOf(const std::type_info& type);
ContentNode Scalar(std::string text);
ContentNode Number(double value);
bool ReadFloats(const ContentNode& node, LoadContext& ctx, float* out, int count, std::string_view typeName);
ContentNode WriteFloats(const float* values, int count);
}  // namespace detail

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
};

template <class F>
  requires std::is_floating_point_v<F>
struct FieldCodec<F> {
  static std::string TypeName() { return "float"; }
  static void Read(const ContentNode& n, F& out, LoadContext& ctx) {
    if (auto v = n.AsNumber()) {
      out = static_cast<F>(*v);
    } else {
      detail::ReportType(n, ctx, TypeName());
    }
  }
  static ContentNode Write(const F& v) { return detail::Number(static_cast<double>(v)); }
};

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
  static ContentNode Write(const std::string& v) { return ContentNode::MakeScalar(v, true, {}); }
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
};
template <>
struct FieldCodec<Vec2> : VectorCodec<2> {};
template <>
struct FieldCodec<Vec3> : VectorCodec<3> {};
template <>
struct FieldCodec<Vec4> : VectorCodec<4> {};

// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
  static std::string TypeName() { return "rotation"; }
  static void Read(const ContentNode& n, Quat& out, LoadContext& ctx) {
    float e[3];
    if (detail::ReadFloats(n, ctx, e, 3, "rotation (Euler degrees [x, y, z])")) out = Euler(e[0], e[1], e[2]);
  }
  static ContentNode Write(const Quat& q) {
    const Vec3 e = EulerAngles(q);
    return detail::WriteFloats(&e.x, 3);
  }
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
    for (const auto& [value, name] : EnumNames<E>::kValues) names += (names.empty() ? "" : ", ") + std::string(name);
    ctx.Error(n, "expected one of " + names + ", found " +
                     (n.IsScalar() ? "'" + n.Scalar() + "'" : std::string(n.KindName())));
  }
  static ContentNode Write(const E& v) {
    for (const auto& [value, name] : EnumNames<E>::kValues) {
      if (value == v) return detail::Scalar(std::string(name));
    }
    return detail::Scalar(std::to_string(static_cast<int64_t>(v)));
  }
};

// References: a path from the scene root, or null for none. Resolved in the second step.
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
    ctx.ResolveLater([&out, n](LoadContext& c) {
      GameObject* object = c.ResolveObject(n, n.Scalar());
      if (!object) return;
      T* target = ReferenceOn<T>(*object);
      if (!target) {
        c.Error(n, "object '" + n.Scalar() + "' has no " + ReferenceTypeName<T>());
        return;
      }
      out = Ref<T>(target);
    });
  }
  static ContentNode Write(const Ref<T>& v) {
    T* target = v.Get();
    if (!target) return ContentNode();
    return ContentNode::MakeScalar(GameObjectOf(*target).Path(), true, {});
  }
  static GameObject& GameObjectOf(T& target) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return target;
    } else if constexpr (std::is_same_v<T, Transform> || std::is_base_of_v<Component, T>) {
      return target.GetGameObject();
    } else {
      return dynamic_cast<Component&>(target).GetGameObject();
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
};

// The struct's table, built once on first use.
template <ReflectedStruct S>
const TypeInfo& StructInfo();

template <ReflectedStruct S>
struct FieldCodec<S> {
  static std::string TypeName() { return StructInfo<S>().Name(); }
  static void Read(const ContentNode& n, S& out, LoadContext& ctx);
  static ContentNode Write(const S& v);
};

// Reads a map of fields into `self` with the table `info`, reporting unknown keys.
void ReadFields(const TypeInfo& info, void* self, const ContentNode& map, LoadContext& ctx);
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

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  // Registers component (or GameObject/Transform) type T under `name`. Returns true so it can
  // initialise a static. Registering a name twice is a programming error.
  template <class T>
  bool Add(std::string_view name, void (*reflect)(TypeBuilder<T>&) = &T::Reflect);

  // Absent when unknown.
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* Of(const Component& component) const { return Find(typeid(component)); }
  std::vector<const TypeInfo*> Types() const;

  // Calls a registered operation without argument by name; false when there is none.
  bool CallOperation(Object& target, const TypeInfo& type, std::string_view operation) const;

 private:
  TypeInfo& Insert(std::string_view name, std::type_index type);
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

template <class T>
bool TypeRegistry::Add(std::string_view name, void (*reflect)(TypeBuilder<T>&)) {
  const size_t colon = name.rfind(':');
  if (colon != std::string_view::npos) name = name.substr(colon + 1);
  TypeInfo& info = Insert(name, typeid(T));
  if constexpr (std::is_base_of_v<Component, T>) {
    static_assert(std::is_default_constructible_v<T>, "components are created from scene data: give T a default constructor");
    info.create_ = []() -> std::unique_ptr<Component> { return CreateComponent<T>(); };
    SetComponentTypeName(typeid(T), info.Name());
  }
  info.targetOn_ = &ReferenceObjectOn<T>;
  TypeBuilder<T> builder(info);
  reflect(builder);
  return true;
}

}  // namespace engine

#define WR_CONCAT_INNER(a, b) a##b
#define WR_CONCAT(a, b) WR_CONCAT_INNER(a, b)
// Registers a component type with the reflection registry. Place it in the type's .cpp.
#define REGISTER_COMPONENT(Type) \
  [[maybe_unused]] static const bool WR_CONCAT(kRegistered_, __LINE__) = ::engine::TypeRegistry::Instance().Add<Type>(#Type)
