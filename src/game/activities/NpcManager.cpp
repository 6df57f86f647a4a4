/*
 * Copies the target transform's position and rotation onto the nurse once per call, so she does
 * not follow a target that moves later. A null target or unset nurse changes nothing.
 */
#include "game/activities/NpcManager.h"

#include "engine/reflect/Reflection.h"

namespace game {

void NpcManager::Reflect(engine::TypeBuilder<NpcManager>& t) {
  t.about("Places the nurse NPC")
      .field("nurseNpc", &NpcManager::nurseNpc).about("The nurse NPC's transform")
      .op("SetNurseAiPosition", &NpcManager::SetNurseAiPosition).about("Puts the nurse at the given transform's position and rotation");
}
REGISTER_COMPONENT(NpcManager);

void NpcManager::SetNurseAiPosition(engine::Transform* t) {
  if (!t || !nurseNpc) return;
  nurseNpc->SetPositionAndRotation(t->Position(), t->Rotation());
}

}  // namespace game
