/*
 * Describes a conversation line to the reflection system, tying each field's name to its member
 * and a help text, so the data can be reached by name.
 */
#include "game/dialogue/Dialogue.h"

#include "engine/reflect/Reflection.h"

namespace game {

void Dialogue::Reflect(engine::TypeBuilder<Dialogue>& t) {
  t.about("One line of a conversation")
      .field("sentences", &Dialogue::sentences).about("The text of the line, typed one character per frame")
      .field("Actions", &Dialogue::Actions).about("Object whose ActionTrigger acts when the line is shown; none for no action")
      .field("TriggerEvents", &Dialogue::TriggerEvents).about("Runs when the line is shown");
}

}  // namespace game
