/*
 * Publishes the CanControl switch to reflection and registers the component; nothing here acts on
 * the flag, which starts out true.
 */
#include "game/characters/ControllerInputManager.h"

#include "engine/reflect/Reflection.h"

namespace game {

void ControllerInputManager::Reflect(engine::TypeBuilder<ControllerInputManager>& t) {
  t.about("The player's movement input switch")
      .field("CanControl", &ControllerInputManager::CanControl).about("Whether the player may move; false freezes movement input");
}
REGISTER_COMPONENT(ControllerInputManager);

}  // namespace game
