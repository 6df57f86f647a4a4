/*
 * Looks the hub up afresh on each call, so a changed Player shows in the next result.
 */
#include "game/camera/PlayerTarget.h"

#include "engine/anim/Animator.h"
#include "game/hub/GameManager.h"

namespace game {

engine::Transform* PlayerTransform(engine::World& world) {
  GameManager* hub = GameManager::Instance(world);
  return hub && hub->Player ? &hub->Player->GetTransform() : nullptr;
}

}  // namespace game
