/*
 * Prepares a conversation's speaker and camera on the first frame, then lends the records to the
 * dialogue manager by reference. It names itself as owner, so the manager can tell when they have
 * been destroyed with it.
 */
#include "game/dialogue/DialogueTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflection.h"
#include "game/dialogue/DialogueManager.h"
#include "game/hub/GameManager.h"

namespace game {

void DialogueTrigger::Reflect(engine::TypeBuilder<DialogueTrigger>& t) {
  t.about("Starts its conversation on the dialogue panel when TriggerDialogue is called")
      .field("isPlayer", &DialogueTrigger::isPlayer).about("The player speaks: an empty Human becomes the player")
      .field("dialogues", &DialogueTrigger::dialogues).about("The conversation")
      .op("TriggerDialogue", &DialogueTrigger::TriggerDialogue).about("Opens the conversation on the dialogue panel");
}
REGISTER_COMPONENT(DialogueTrigger);

void DialogueTrigger::Start() {
  // A speaker already set is kept. If the hub or its Player is absent, Human stays empty and the
  // panel shows an empty name.
  if (isPlayer && !dialogues.Human) {
    GameManager* hub = GameManager::Instance(World());
    if (hub && hub->Player) dialogues.Human = engine::Ref<engine::GameObject>(&hub->Player->GetGameObject());
  }
  if (dialogues.Focus) dialogues.Focus->GetGameObject().SetActive(false);
}

void DialogueTrigger::TriggerDialogue() {
  if (DialogueManager* manager = DialogueManager::Instance(World())) {
    manager->StartDialogue(dialogues, this);
  } else {
    engine::Log::Warning("DialogueTrigger: no DialogueManager in the loaded scenes; the conversation is not shown", this);
  }
}

}  // namespace game
