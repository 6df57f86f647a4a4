#pragma once
// What the source of a reflected type includes to write its table and register it: the builder
// (TypeBuilder.h), the registry (TypeRegistry.h) and REGISTER_COMPONENT. Headers declare their
// Reflect with ReflectFwd.h alone.
//
//   void CameraFocus::Reflect(TypeBuilder<CameraFocus>& t) {
//     t.field("FocusTimer", &CameraFocus::FocusTimer)
//      .op("Focus", &CameraFocus::Focus);
//   }
//   REGISTER_COMPONENT(CameraFocus);   // in the .cpp, inside the class's namespace
//
// Field types: bool, int, float, double, std::string, Vec2/Vec3/Vec4 (lists), Quat (Euler degrees),
// enums with EnumNames, Ref<T> (object paths, resolved after every object exists), EventList,
// std::vector of any of these, and reflected structs (FieldCodec.h).

#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

template <class T>
bool TypeRegistry::Add(std::string_view name, void (*reflect)(TypeBuilder<T>&), std::string_view sourceFile) {
  const size_t colon = name.rfind(':');
  if (colon != std::string_view::npos) name = name.substr(colon + 1);
  TypeInfo& info = Insert(name, typeid(T));
  info.folder_ = SourceFolder(sourceFile);
  if constexpr (std::is_base_of_v<Component, T>) {
    static_assert(std::is_default_constructible_v<T>, "components are created from scene data: give T a default constructor");
    info.create_ = []() -> std::unique_ptr<Component> { return CreateComponent<T>(); };
    info.defaults_ = [&info] {
      const std::unique_ptr<T> instance = CreateComponent<T>();
      return WriteFields(info, static_cast<const Object*>(instance.get()));
    };
    SetComponentTypeName(typeid(T), info.Name());
    info.hearsTriggers_ = ComponentHooks::HearsTriggers<T>();
  }
  info.targetOn_ = &ReferenceObjectOn<T>;
  TypeBuilder<T> builder(info);
  reflect(builder);
  if constexpr (std::is_base_of_v<Component, T>) {
    // Every component has the enabled flag that scene files set as `enabled`; event lists switch
    // it with this (an agent or a script a mission turns on later).
    builder.op("SetEnabled", &Component::SetEnabled)
        .about("Enables (true) or disables (false) this component; hooks and updates run only while it is enabled");
  }
  return true;
}

}  // namespace engine

// Registers a component type with the reflection registry. Place it in the type's .cpp: its
// folder is where the reference lists the type.
#define REGISTER_COMPONENT(Type)                                        \
  [[maybe_unused]] static const bool WR_CONCAT(kRegistered_, __LINE__) = \
      ::engine::TypeRegistry::Instance().Add<Type>(#Type, &Type::Reflect, __FILE__)
