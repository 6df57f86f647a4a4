/*
 * Polls once per frame for the hub, then hands the player's transform to the virtual camera on the
 * same object, with follow and look-at each behind its own switch.
 */
#include "game/camera/CameraTargetSetPlayer.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/reflect/Reflection.h"
#include "game/camera/PlayerTarget.h"
#include "game/hub/GameManager.h"

namespace game {

void CameraTargetSetPlayer::Reflect(engine::TypeBuilder<CameraTargetSetPlayer>& t) {
  t.about("Binds the virtual camera on this object to the player whenever it is enabled")
      .field("SetFollow", &CameraTargetSetPlayer::SetFollow).about("Make the camera follow the player")
      .field("SetLookAt", &CameraTargetSetPlayer::SetLookAt).about("Make the camera look at the player");
}
REGISTER_COMPONENT(CameraTargetSetPlayer);

engine::Routine CameraTargetSetPlayer::BindWhenHubExists() {
  while (!GameManager::Instance(World())) co_await engine::NextFrame();
  engine::VirtualCamera* camera = GetComponent<engine::VirtualCamera>();
  if (!camera) co_return;
  // The wait above covers the hub alone. With a hub that has no player this is null, and the null
  // goes to the camera as its target.
  engine::Transform* player = PlayerTransform(World());
  if (SetFollow) camera->SetFollow(player);
  if (SetLookAt) camera->SetLookAt(player);
}

}  // namespace game
