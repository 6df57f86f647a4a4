#pragma once
// AnimationSystem: advances every enabled Animator once per frame, after the routines resumed,
// in the order they were enabled. Animators register themselves while enabled; one enabled during
// a pass waits for the next, one disabled during a pass is skipped from then on (PassSafeList).
//
// The World owns it: world.AddSystem<AnimationSystem>() (AddStandardSystems does).

#include <cstddef>

#include "engine/core/PassSafeList.h"
#include "engine/runtime/EngineSystem.h"

namespace engine {

class Animator;
class World;

class AnimationSystem final : public EngineSystem {
 public:
  // `world`'s; absent when it has none.
  static AnimationSystem* Of(const World& world);

  void Animate(float deltaTime) override;

  void Add(Animator& animator) { animators_.Add(animator); }
  void Remove(Animator& animator) { animators_.Remove(animator); }
  size_t Count() const { return animators_.Count(); }

 private:
  PassSafeList<Animator> animators_;
};

}  // namespace engine
