#pragma once
// LookAtIKHandler: fades the player's head look-at in while the camera is outside the cone in
// front of the character (viewAngle, full angle) and the player is not moving faster than 1 m/s,
// and out otherwise, at 2 per second (a full fade takes half a second). On the object that
// carries the LookAtIK; ticks from the hub's list while enabled, and keeps its weight while
// disabled.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/hub/IUpdateOptimizer.h"

namespace engine {
class Camera;
class LookAtIK;
class Rigidbody;
}  // namespace engine

namespace game {

class LookAtIKHandler : public engine::Component, public IUpdateOptimizer {
 public:
  engine::Ref<engine::Camera> camera;
  float viewAngle = 150.0f;  // degrees, 150..360

  void Handler();
  void TickUpdate() override { Handler(); }
  static float BoolToFloat(bool value, float p, float n) { return value ? p : n; }

  bool Looking() const { return look; }

  static void Reflect(engine::TypeBuilder<LookAtIKHandler>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override { RemoveUpdate(); }

 private:
  engine::Ref<engine::LookAtIK> LIK;
  engine::Ref<engine::Rigidbody> m_RigidBody;
  bool look = false;
  float w = 0.0f;
};

}  // namespace game
