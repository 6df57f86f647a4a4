#pragma once
// CameraTargetSetPlayer: each time it is enabled, binds the follow and look-at targets of the
// virtual camera on its object to the player, as soon as the scene's hub exists: at once when it
// does, otherwise in the first frame it is found (a routine of this component).

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class CameraTargetSetPlayer : public engine::Component {
 public:
  bool SetFollow = true;
  bool SetLookAt = true;

  static void Reflect(engine::TypeBuilder<CameraTargetSetPlayer>& t);

 protected:
  void OnEnable() override { StartRoutine(BindWhenHubExists()); }

 private:
  engine::Routine BindWhenHubExists();
};

}  // namespace game
