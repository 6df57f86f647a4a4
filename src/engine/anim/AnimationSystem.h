#pragma once
// AnimationSystem: advances every enabled Animator once per frame, after the routines resumed,
// in the order they were enabled. Animators register themselves while enabled; one enabled during
// a pass waits for the next, one disabled during a pass is skipped from then on.
//
// The World owns it: world.AddSystem<AnimationSystem>() (AddStandardSystems does).

#include <vector>

#include "engine/runtime/EngineSystem.h"

namespace engine {

class Animator;
class World;

class AnimationSystem final : public EngineSystem {
 public:
  // `world`'s; absent when it has none.
  static AnimationSystem* Of(const World& world);

  void Animate(float deltaTime) override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  size_t Count() const;

 private:
  std::vector<Animator*> animators_;  // null where one left during a pass
  bool passing_ = false;
};

}  // namespace engine
