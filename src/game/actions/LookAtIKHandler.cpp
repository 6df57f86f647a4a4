/*
 * Each tick measures the angle between the character's forward direction and the camera, picks a
 * target weight of 0 or 1, and moves the look-at weight toward it. OnEnable fetches the references
 * first and then joins the update list, so ticks find them ready.
 */
#include "game/actions/LookAtIKHandler.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ik/LookAtIK.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflection.h"
#include "game/hub/GameManager.h"

namespace game {

namespace {
constexpr float kStillSpeed = 1.0f;  // m/s; faster than this the player does not look
constexpr float kFadeRate = 2.0f;    // weight per second
}  // namespace

void LookAtIKHandler::Reflect(engine::TypeBuilder<LookAtIKHandler>& t) {
  t.about("Fades the player's head look-at in when the camera is behind or beside the character and the player stands still")
      .field("camera", &LookAtIKHandler::camera).about("The gameplay camera")
      .field("viewAngle", &LookAtIKHandler::viewAngle).about("Full angle of the cone in front of the character inside which the camera does not make it look").unit("degrees").range(150, 360)
      .op("Handler", &LookAtIKHandler::Handler).about("One frame of the fade (the hub's tick runs it)");
}
REGISTER_COMPONENT(LookAtIKHandler);

void LookAtIKHandler::OnEnable() {
  LIK = GetComponent<engine::LookAtIK>();
  GameManager* hub = GameManager::Instance(World());
  // Fetched again on each enable, so enabling the component again picks up a changed player.
  // Without a body the speed test in Handler is skipped.
  m_RigidBody = hub && hub->Player ? hub->Player->GetComponent<engine::Rigidbody>() : nullptr;
  AddUpdate();
}

void LookAtIKHandler::Handler() {
  const engine::Camera* cam = camera.Get();
  if (!cam) return;
  const engine::Transform& self = GetTransform();
  const engine::Vec3 d = engine::SafeNormalize(cam->GetTransform().Position() - self.Position());
  const float angle = engine::Angle(self.Forward(), d);
  // viewAngle spans both sides of forward, hence the half: at 150 the limit is 75 degrees, so a
  // camera at 80 counts and one at 60 does not.
  look = angle >= viewAngle * 0.5f;
  float target = BoolToFloat(look, 1.0f, 0.0f);
  // Speed overrides the angle, and look is cleared too so that Looking() agrees with the target
  // weight.
  if (const engine::Rigidbody* body = m_RigidBody.Get(); body && glm::length(body->velocity) > kStillSpeed) {
    target = 0.0f;
    look = false;
  }
  // At 0.02 s per frame the step is 0.04, so a full fade takes 25 ticks.
  w = engine::MoveTowards(w, target, kFadeRate * Time().DeltaTime());
  if (engine::LookAtIK* ik = LIK.Get()) ik->weight = w;
}

}  // namespace game
