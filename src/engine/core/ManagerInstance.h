#pragma once
// ManagerInstance<T>: the manager pattern, the one helper every scene-wide game manager (hub, HUD,
// data, activities, and the camera, dialogue, character and cutscene managers) uses for its
// Instance.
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
//
// A manager declares its read form once, taking the World it asks about, and defines it in its
// .cpp (which includes engine/runtime/World.h):
//
//   static CameraManager* Instance(engine::World& world);   // may be absent
//   CameraManager* CameraManager::Instance(engine::World& world) {
//     return engine::ManagerInstance<CameraManager>::Searching(world.Graph());
//   }
//   void CameraManager::Awake() { engine::ManagerInstance<CameraManager>::Claim(*this); ... }

#include "engine/core/SceneGraph.h"

namespace engine {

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
};

}  // namespace engine
