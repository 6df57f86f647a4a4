#pragma once
// Dialogue: one line of a conversation, a record inside a Dialogues. Shown, its text is typed on
// the dialogue panel, its Actions object (the ActionTrigger's, Speaker.h) acts, and its
// TriggerEvents run.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

struct Dialogue {
  std::string sentences;
  engine::Ref<engine::GameObject> Actions;
  engine::EventList TriggerEvents;

  static void Reflect(engine::TypeBuilder<Dialogue>& t);
};

}  // namespace game
