#pragma once
// HudView: draws the user interface from the UI model every frame, whatever the scene holds, and
// turns clicks into presses through the scene's EventSystem, as a touch would.
//
// Every active object with a Text, Image, Button or Slider is drawn, faded by its canvas groups'
// alpha. An element with a RectTransform is drawn where it says (HudLayout). The rest have no
// layout of their own: each child of a root that holds them becomes a panel, titled with its
// name, listing its elements in order, and the panels stack down the right-hand edge. An element
// named "Joystick" is the on-screen stick: dragging it with the mouse or a finger steers.

namespace engine {
class World;
}

namespace frontend {

class WindowInput;

class HudView {
 public:
  void Draw(engine::World& world, WindowInput& input);
};

}  // namespace frontend
