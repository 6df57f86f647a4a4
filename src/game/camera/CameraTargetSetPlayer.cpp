/*
 * A routine waits for the scene's hub, picks one transform, the player's visible model or failing
 * that the player's root, and gives it to the virtual camera on the same object. SetFollow and
 * SetLookAt are read only after the wait, so a change made to them meanwhile still counts.
 */
#include "game/camera/CameraTargetSetPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflection.h"
#include "game/camera/PlayerTarget.h"
#include "game/hub/GameManager.h"
#include "game/movement/CharacterController.h"

namespace game {

void CameraTargetSetPlayer::Reflect(engine::TypeBuilder<CameraTargetSetPlayer>& t) {
  t.about("Binds the virtual camera on this object to the player's character model whenever it is enabled")
      .field("SetFollow", &CameraTargetSetPlayer::SetFollow).about("Make the camera follow the player's model (its CharacterController's m_Character)")
      .field("SetLookAt", &CameraTargetSetPlayer::SetLookAt).about("Make the camera look at the player's model");
}
REGISTER_COMPONENT(CameraTargetSetPlayer);

engine::Routine CameraTargetSetPlayer::BindWhenHubExists() {
  while (!GameManager::Instance(World())) co_await engine::NextFrame();
  engine::VirtualCamera* camera = GetComponent<engine::VirtualCamera>();
  if (!camera) co_return;
  // Stays null when the hub has no player; no warning is logged then, and null is what the camera
  // is given.
  engine::Transform* player = PlayerTransform(World());
  const CharacterController* controller = player ? player->GetGameObject().GetComponent<CharacterController>() : nullptr;
  if (controller && controller->m_Character) {
    player = &controller->m_Character->GetTransform();
  } else if (player) {
    engine::Log::Warning("CameraTargetSetPlayer: the player " + player->GetGameObject().Path() +
                             " has no CharacterController with an m_Character; following its root",
                         this);
  }
  // A cleared flag leaves that target as the camera already had it, instead of setting it to null.
  if (SetFollow) camera->SetFollow(player);
  if (SetLookAt) camera->SetLookAt(player);
}

}  // namespace game
