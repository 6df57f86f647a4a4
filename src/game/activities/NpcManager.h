#pragma once
// NpcManager: places the nurse NPC on a marked spot at once; her agent controller takes up the
// jump on its next physics step.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class NpcManager : public engine::Component {
 public:
  engine::Ref<engine::Transform> nurseNpc;

  void SetNurseAiPosition(engine::Transform* t);
  static void Reflect(engine::TypeBuilder<NpcManager>& t);
};

}  // namespace game
