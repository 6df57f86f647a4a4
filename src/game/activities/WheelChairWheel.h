#pragma once
// WheelChairWheel: turns a wheelchair's wheels with the raw input axes "Horizontal" and
// "Vertical", every frame. Its object's name gives its role: "WheelBig" turns about its own X
// axis at 50 degrees per second for each axis that is not 0 (always the same way, 100 degrees
// per second with both); "WheelsSmall" points to (0, 90, 0) or (0, -90, 0) while steering right
// or left and straight (0, 0, 0) while going forward or back, straight winning when both are
// pressed. Any other name does nothing.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class WheelChairWheel : public engine::Component {
 public:
  static constexpr float kTurnRate = 50.0f;  // degrees/s per axis in use

  static void Reflect(engine::TypeBuilder<WheelChairWheel>& t);

 protected:
  void Update() override;
};

}  // namespace game
