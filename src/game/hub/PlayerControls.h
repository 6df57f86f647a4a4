#pragma once
// What the hub asks of the player's controls: to be switched off and on (during dialogues,
// cutscenes and UI focus). The controls themselves live with the characters, which sit above the
// hub; the player's input reader implements this.

namespace game {

class PlayerControls {
 public:
  virtual ~PlayerControls() = default;
  virtual void SetCanControl(bool value) = 0;
};

}  // namespace game
