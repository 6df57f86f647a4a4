/*
 * Keeps a list of registered animators and advances them in order, allowing for animators that
 * come or go while the pass runs.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/runtime/World.h"

namespace engine {

AnimationSystem* AnimationSystem::Of(const World& world) { return world.GetSystem<AnimationSystem>(); }

void AnimationSystem::Animate(float deltaTime) {
  passing_ = true;
  // The count is fixed before the loop, so an animator added during the pass waits, and indexing
  // stays valid if the vector grows.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    if (Animator* animator = animators_[i]) animator->Advance(deltaTime);
  }
  passing_ = false;
  std::erase(animators_, nullptr);
}

void AnimationSystem::Add(Animator& animator) { animators_.push_back(&animator); }

void AnimationSystem::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  // Erasing during a pass would shift later entries and make the loop skip one, so the slot is
  // nulled and Animate removes it afterwards.
  if (passing_) {
    *it = nullptr;
  } else {
    animators_.erase(it);
  }
}

size_t AnimationSystem::Count() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

}  // namespace engine
