#include "game/characters/ControllerInputManager.h"

#include "engine/reflect/Reflection.h"

namespace game {

void ControllerInputManager::Reflect(engine::TypeBuilder<ControllerInputManager>& t) {
  t.field("CanControl", &ControllerInputManager::CanControl);
}
REGISTER_COMPONENT(ControllerInputManager);

}  // namespace game
