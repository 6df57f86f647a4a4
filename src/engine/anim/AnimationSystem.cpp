/*
 * Passes the frame's time step to Advance of each registered animator, through a list that
 * tolerates changes during the pass.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/World.h"

namespace engine {

AnimationSystem* AnimationSystem::Of(const World& world) { return world.GetSystem<AnimationSystem>(); }

void AnimationSystem::Animate(float deltaTime) {
  animators_.ForEach([deltaTime](Animator& animator) { animator.Advance(deltaTime); });
}

}  // namespace engine
