#pragma once
// CameraTargetSetPlayer: each time it is enabled, binds the follow and look-at targets of the
// virtual camera on its object to the player's character model (the transform of the m_Character
// of the CharacterController on the hub's Player), as soon as the scene's hub exists: at once when
// it does, otherwise in the first frame it is found (a routine of this component).
//
// Choice of this component: a player without a CharacterController or with an empty m_Character
// is followed by its root, with a warning, rather than not at all.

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
