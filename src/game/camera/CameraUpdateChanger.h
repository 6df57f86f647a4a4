#pragma once
// CameraUpdateChanger: switches the camera brain's update mode from an event list.

#include "engine/camera/CameraBrain.h"
#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class CameraUpdateChanger : public engine::Component {
 public:
  engine::CameraUpdateMethod m_UpdateMethod = engine::CameraUpdateMethod::SmartUpdate;

  // Applies m_UpdateMethod to the brain of the scene's CameraManager.
  void ChangeCameraUpdateMode();

  static void Reflect(engine::TypeBuilder<CameraUpdateChanger>& t);
};

}  // namespace game
