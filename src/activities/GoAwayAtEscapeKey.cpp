/*
 * Deactivates its own game object in a frame where the input reports the back key as released.
 */
#include "activities/GoAwayAtEscapeKey.h"

#include "platform/core/GameObject.h"
#include "platform/runtime/World.h"

namespace game {

void GoAwayAtEscapeKey::Update() {
  if (engine::World::Current().GetInput().GetBackKeyUp()) GetGameObject().SetActive(false);
}
REGISTER_COMPONENT(GoAwayAtEscapeKey);

}  // namespace game
