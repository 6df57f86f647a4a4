#pragma once
// HudView: draws the user interface from the UI model every frame, whatever the scene holds, and
// turns clicks into presses through the scene's EventSystem, as a touch would.
//
// Every active object with a Text, Image, Button or Slider is drawn, faded by its canvas groups'
// alpha. An element with a RectTransform is drawn where it says (HudLayout). The rest have no
// layout of their own: each child of a root that holds them becomes a panel, titled with its
// name, listing its elements in order, and the panels stack down the right-hand edge. An element
// named "Joystick" is the on-screen stick: dragging it with the mouse or a finger steers.
//
// The pointer (mouse, or a finger through SDL's touch-to-mouse events) over placed elements goes
// to the topmost object with a RectTransform under it: a press and release there is a click, a
// move of more than a few pixels while down is a drag (BeginDrag, Drag..., EndDrag) in UI units,
// which is how pages are swiped.
//
// The device's native window in front (engine/platform/NativeDialogs.h: the rating prompt, the
// no-connection message) is a panel in the middle; its buttons close it with their state.

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class World;
}

namespace frontend {

class WindowInput;

class HudView {
 public:
  void Draw(engine::World& world, WindowInput& input);

 private:
  void Point(engine::World& world, engine::GameObject* under, engine::Vec2 at);

  engine::Ref<engine::GameObject> pointed_;  // where the pointer went down
  engine::Vec2 downAt_{0.0f};                // in UI units
  bool moved_ = false;     // past the drag threshold since going down
  bool dragging_ = false;  // and a receiver took the drag
};

}  // namespace frontend
