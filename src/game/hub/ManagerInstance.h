#pragma once
// The manager pattern: a scene-wide manager keeps one static Instance.
//
// When created, a manager claims Instance if it does not refer to a live object (a manager whose
// scene was unloaded counts as absent, so the first manager of a new scene takes over). Reading
// Instance has two forms: Plain returns what is stored; Searching returns it if live, otherwise
// finds the first active manager of the type in the loaded scenes, stores it and returns it.

#include "engine/core/Object.h"
#include "engine/core/SceneGraph.h"
#include "engine/runtime/World.h"

namespace game {

template <class T>
class ManagerInstance {
 public:
  static void Claim(T& manager) {
    if (!stored_) stored_ = engine::Ref<T>(&manager);
  }
  // May be absent.
  static T* Plain() { return stored_.Get(); }
  // May be absent.
  static T* Searching() {
    if (!stored_ && engine::World::Exists()) stored_ = engine::Ref<T>(engine::World::Current().Graph().FindObjectOfType<T>());
    return stored_.Get();
  }

 private:
  static inline engine::Ref<T> stored_;
};

}  // namespace game
