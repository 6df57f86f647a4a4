#pragma once
// ComponentCast<T>(component): the component as a T (its own class, a base class or an interface
// it implements), or nullptr: what dynamic_cast<T*> answers, at the cost of a table read.
//
// Whether components of one class are a T is learned the first time the pair is asked, with one
// dynamic_cast, and kept for the rest of the process, by the class's type id
// (Component::TypeId). GetComponent and the searches by type ask this for every component they
// look at, so a frame casts nothing. Main thread only.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
namespace detail {

// What is known of one target type, by component type id.
class CastVerdicts {
 public:
  enum Verdict : int8_t { kUnknown = 0, kIs = 1, kIsNot = -1 };
  Verdict Of(uint32_t typeId) const { return typeId < verdicts_.size() ? verdicts_[typeId] : kUnknown; }
  // Where the target sits inside a component of that class, as a byte offset: fixed for a class,
  // whatever its bases. Only for a kIs verdict.
  ptrdiff_t Offset(uint32_t typeId) const { return offsets_[typeId]; }
  void Learn(uint32_t typeId, bool is, ptrdiff_t offset);

 private:
  std::vector<Verdict> verdicts_;
  std::vector<ptrdiff_t> offsets_;
};

template <class T>
CastVerdicts& VerdictsFor() {
  static CastVerdicts verdicts;
  return verdicts;
}

}  // namespace detail

template <class T>
T* ComponentCast(Component* component) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return component;  // Component itself, or Object
  } else {
    if (!component) return nullptr;
    detail::CastVerdicts& verdicts = detail::VerdictsFor<T>();
    const uint32_t id = component->TypeId();
    switch (verdicts.Of(id)) {
      case detail::CastVerdicts::kIs:
        if constexpr (std::is_base_of_v<Component, T>) {
          return static_cast<T*>(component);
        } else {
          return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + verdicts.Offset(id));
        }
      case detail::CastVerdicts::kIsNot:
        return nullptr;
      case detail::CastVerdicts::kUnknown:
        break;
    }
    T* cast = dynamic_cast<T*>(component);
    // Type id 0 (a component CreateComponent did not make) is asked every time.
    if (id != 0) {
      verdicts.Learn(id, cast != nullptr,
                     cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : 0);
    }
    return cast;
  }
}

template <class T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace engine
