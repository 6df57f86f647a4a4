#pragma once
// ComponentIndex: a scene graph's components by class, so that a search by type looks only at
// components of the classes that are that type, and the searches that found nothing, remembered
// until the graph changes.
//
// Every component of the graph is listed from AddComponent until it is freed, whatever its
// object's state; SceneSearch filters and orders what it finds here. The graph calls Changed()
// for everything that can turn a search that found nothing into one that finds something or back:
// an object created, destroyed (asked for or carried out), activated or deactivated, re-parented
// or moved to another scene; a component added, destroyed or removed; a scene created or
// unloaded. Enabling a component changes no search by type, and is not a change here.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"

namespace engine {

namespace detail {
// A number for each type searched for, from 0, process-wide.
uint32_t NewSearchTypeId();
template <class T>
uint32_t SearchTypeIdOf() {
  static const uint32_t id = NewSearchTypeId();
  return id;
}
}  // namespace detail

class ComponentIndex {
 public:
  ComponentIndex() = default;
  ComponentIndex(const ComponentIndex&) = delete;
  ComponentIndex& operator=(const ComponentIndex&) = delete;

  void Add(Component& component);
  void Remove(Component& component);
  void Changed() { ++version_; }

  // Calls `visit(Component&)` for every listed component that is a T, in no particular order.
  template <class T, class F>
  void ForEach(F&& visit);

  // Whether a search for T (with or without inactive objects) found nothing and the graph has
  // not changed since.
  template <class T>
  bool KnownMissing(bool includeInactive) const;
  template <class T>
  void RememberMissing(bool includeInactive);

  size_t Size() const { return size_; }

 private:
  // What this graph keeps for one searched type: the classes that are it, and when a search for
  // it last found nothing.
  struct Search {
    uint64_t classesAt = 0;  // classesVersion_ when `classes` was worked out; 0: never
    std::vector<uint32_t> classes;
    uint64_t missingAt[2] = {0, 0};  // version_ + 1 at the failure (0: none), by includeInactive
  };
  template <class T>
  const std::vector<uint32_t>& ClassesOf();
  Search& SearchFor(uint32_t id);
  const Search* FindSearch(uint32_t id) const { return id < searches_.size() ? &searches_[id] : nullptr; }

  std::vector<std::vector<Component*>> byClass_;  // by Component::TypeId
  size_t size_ = 0;
  uint64_t version_ = 0;
  // Bumped when a class gains its first listed component, the only time a search's `classes`
  // can miss one: a class is tested against a type through a component of it.
  uint64_t classesVersion_ = 1;
  std::vector<Search> searches_;  // by SearchTypeIdOf
};

template <class T>
const std::vector<uint32_t>& ComponentIndex::ClassesOf() {
  Search& search = SearchFor(detail::SearchTypeIdOf<T>());
  if (search.classesAt != classesVersion_) {
    search.classes.clear();
    for (uint32_t id = 0; id < byClass_.size(); ++id) {
      if (!byClass_[id].empty() && ComponentCast<T>(byClass_[id].front())) search.classes.push_back(id);
    }
    search.classesAt = classesVersion_;
  }
  return search.classes;
}

template <class T, class F>
void ComponentIndex::ForEach(F&& visit) {
  for (uint32_t id : ClassesOf<T>()) {
    // By index: `visit` only reads.
    const std::vector<Component*>& members = byClass_[id];
    for (Component* c : members) visit(*c);
  }
}

template <class T>
bool ComponentIndex::KnownMissing(bool includeInactive) const {
  const Search* search = FindSearch(detail::SearchTypeIdOf<T>());
  return search && search->missingAt[includeInactive ? 1 : 0] == version_ + 1;
}

template <class T>
void ComponentIndex::RememberMissing(bool includeInactive) {
  SearchFor(detail::SearchTypeIdOf<T>()).missingAt[includeInactive ? 1 : 0] = version_ + 1;
}

}  // namespace engine
