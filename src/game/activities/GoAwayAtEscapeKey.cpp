#include "game/activities/GoAwayAtEscapeKey.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"

namespace game {

void GoAwayAtEscapeKey::Update() {
  if (World().GetInput().GetBackKeyUp()) GetGameObject().SetActive(false);
}
REGISTER_COMPONENT(GoAwayAtEscapeKey);

}  // namespace game
