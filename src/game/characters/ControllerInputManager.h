#pragma once
// ControllerInputManager: the player's input reader. For now it carries the switch that dialogue,
// focus and cutscenes use to take the player's control away; reading the joystick and moving the
// player join it with the character controller.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class ControllerInputManager : public engine::Component {
 public:
  // False freezes the player's movement input.
  bool CanControl = true;

  static void Reflect(engine::TypeBuilder<ControllerInputManager>& t);
};

}  // namespace game
