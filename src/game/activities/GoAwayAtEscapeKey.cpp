#include "game/activities/GoAwayAtEscapeKey.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"

namespace game {

void GoAwayAtEscapeKey::Update() {
  if (engine::World::Current().GetInput().GetBackKeyUp()) GetGameObject().SetActive(false);
}
REGISTER_COMPONENT(GoAwayAtEscapeKey);

}  // namespace game
