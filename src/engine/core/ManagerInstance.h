#pragma once
// ManagerInstance<T>: where a scene-wide manager's Instance is kept, and the two ways of reading
// it. Managers reach it through their base, engine::ManagerComponent (engine/runtime), which
// claims in Awake and reads in the form the manager chose; a component that is no
// ManagerComponent may use it directly.
//
// Each World stores at most one Instance per manager type (in its SceneGraph's instance
// registry), so a World never sees another's managers and nothing is left when it ends. A stored
// manager that has been destroyed reads as absent.
//
//   Claim(manager)      when the manager is created (its Awake): it becomes Instance unless a live
//                       one is stored. Returns whether `manager` is Instance afterwards.
//   Plain(graph)        the plain read: what is stored.
//   Searching(graph)    the searching read: what is stored if live, otherwise the first active T
//                       in the loaded scenes (persistent scene last), which is then stored.
//   Read<form>(graph)   the read `form` names.

#include "engine/core/SceneGraph.h"

namespace engine {

enum class InstanceRead { Plain, Searching };

template <class T>
class ManagerInstance {
 public:
  static bool Claim(T& manager) {
    InstanceRegistry& registry = manager.Graph().Instances();
    T* stored = registry.Get<T>();
    if (!stored) registry.Set(&manager);
    return !stored || stored == &manager;
  }
  // May be absent.
  static T* Plain(SceneGraph& graph) { return graph.Instances().Get<T>(); }
  // May be absent.
  static T* Searching(SceneGraph& graph) {
    InstanceRegistry& registry = graph.Instances();
    if (T* stored = registry.Get<T>()) return stored;
    T* found = graph.FindObjectOfType<T>();
    registry.Set(found);
    return found;
  }
  // May be absent.
  template <InstanceRead kForm>
  static T* Read(SceneGraph& graph) {
    if constexpr (kForm == InstanceRead::Plain) {
      return Plain(graph);
    } else {
      return Searching(graph);
    }
  }
};

}  // namespace engine
