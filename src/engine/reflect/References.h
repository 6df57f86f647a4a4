#pragma once
// What a reference of type T names on an object. Content names objects by path; the reference's
// type picks the object itself (GameObject), its transform (Transform) or its first component of
// that type.

#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"

namespace engine {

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

// The object a reference's target belongs to: the inverse of ReferenceOn.
GameObject& OwnerObject(Object& target);

}  // namespace engine
