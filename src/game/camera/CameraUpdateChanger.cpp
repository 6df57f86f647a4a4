/*
 * Passes the mode stored in this component to the scene's camera manager when an event list runs
 * the registered operation; setting the field alone changes nothing until then.
 */
#include "game/camera/CameraUpdateChanger.h"

#include "engine/reflect/Reflection.h"
#include "game/camera/CameraManager.h"

namespace game {

void CameraUpdateChanger::Reflect(engine::TypeBuilder<CameraUpdateChanger>& t) {
  t.about("Switches the camera brain's update mode from an event list")
      .field("m_UpdateMethod", &CameraUpdateChanger::m_UpdateMethod)
      .about("Mode to apply: FixedUpdate, LateUpdate, SmartUpdate or ManualUpdate")
      .op("ChangeCameraUpdateMode", &CameraUpdateChanger::ChangeCameraUpdateMode).about("Applies m_UpdateMethod to the camera brain");
}
REGISTER_COMPONENT(CameraUpdateChanger);

void CameraUpdateChanger::ChangeCameraUpdateMode() {
  // Without a camera manager the request is dropped, not kept for later.
  if (CameraManager* cameras = CameraManager::Instance(World())) cameras->ChangeCameraUpdateMode(m_UpdateMethod);
}

}  // namespace game
