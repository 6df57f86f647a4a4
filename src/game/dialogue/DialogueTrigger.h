#pragma once
// DialogueTrigger: holds one conversation and starts it when an event list calls TriggerDialogue.
//
// On its first frame: for a player dialogue (isPlayer) with no speaker set, the speaker becomes
// the player (the hub's Player); then the conversation's focus camera is switched off until its
// conversation (skipped when there is no Focus).

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/dialogue/Dialogues.h"

namespace game {

class DialogueTrigger : public engine::Component {
 public:
  bool isPlayer = false;
  Dialogues dialogues;

  void TriggerDialogue();

  static void Reflect(engine::TypeBuilder<DialogueTrigger>& t);

 protected:
  void Start() override;
};

}  // namespace game
