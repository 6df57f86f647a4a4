/*
 * Reads two input axes each frame and either spins or points the wheel, by the object's name.
 * Nothing is stored between frames, so a renamed object changes role on its next update.
 */
#include "game/activities/WheelChairWheel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"

namespace game {

void WheelChairWheel::Reflect(engine::TypeBuilder<WheelChairWheel>& t) {
  t.about("Turns a wheelchair wheel with the input; its object's name (WheelBig or WheelsSmall) gives its role");
}
REGISTER_COMPONENT(WheelChairWheel);

void WheelChairWheel::Update() {
  const std::string& role = GetGameObject().Name();
  const bool big = role == "WheelBig";
  if (!big && role != "WheelsSmall") return;
  const engine::Input& input = World().GetInput();
  const float h = input.GetAxis("Horizontal");
  const float v = input.GetAxis("Vertical");
  engine::Transform& t = GetTransform();
  // Scaled by frame time: a 0.02 s frame gives 1 degree.
  const float step = kTurnRate * Time().DeltaTime();
  if (h != 0.0f) {
    if (big) {
      t.Rotate({step, 0.0f, 0.0f});
    } else {
      // Only the sign of the axis counts: 0.2 and 1.0 both give 90.
      t.SetLocalRotation(engine::Euler(0.0f, h > 0.0f ? 90.0f : -90.0f, 0.0f));
    }
  }
  // Must stay after the horizontal block, so that straight overwrites the steering angle.
  if (v != 0.0f) {
    if (big) {
      t.Rotate({step, 0.0f, 0.0f});
    } else {
      t.SetLocalRotation(engine::Euler(0.0f, 0.0f, 0.0f));
    }
  }
}

}  // namespace game
