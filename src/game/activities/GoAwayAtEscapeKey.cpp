/*
 * Polls the back key each frame and deactivates the object on release. Nothing here switches it on
 * again, so another caller has to.
 */
#include "game/activities/GoAwayAtEscapeKey.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"

namespace game {

void GoAwayAtEscapeKey::Update() {
  if (World().GetInput().GetBackKeyUp()) GetGameObject().SetActive(false);
}
void GoAwayAtEscapeKey::Reflect(engine::TypeBuilder<GoAwayAtEscapeKey>& t) { t.about("Deactivates its own object when the back key (Escape) is released"); }
REGISTER_COMPONENT(GoAwayAtEscapeKey);

}  // namespace game
