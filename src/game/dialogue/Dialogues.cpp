/*
 * Describes a whole conversation to the reflection system, tying the names of its speaker, lines,
 * camera settings and end event to the members that hold them.
 */
#include "game/dialogue/Dialogues.h"

#include "engine/reflect/Reflection.h"

namespace game {

void Dialogues::Reflect(engine::TypeBuilder<Dialogues>& t) {
  // A perspective field of view must lie strictly between 0 and 180 degrees, which the declared
  // range of 1 to 179 respects; the default of 22 falls inside it.
  t.about("A conversation: its speaker, its lines and the camera that frames it")
      .field("Human", &Dialogues::Human).about("The speaker, whose character name is shown; for a player dialogue, the player when left empty")
      .field("AtEndDefaultState", &Dialogues::AtEndDefaultState).about("Return the speaker to its default action after the last line")
      .field("dialogue", &Dialogues::dialogue).about("The lines, in order")
      .field("DialogueEndEvent", &Dialogues::DialogueEndEvent).about("Runs when the conversation closes")
      .field("Focus", &Dialogues::Focus).about("The camera that frames the conversation (required); inactive outside it")
      .field("FiledOfview", &Dialogues::FiledOfview).about("Field of view of the focus camera during the conversation").unit("deg").range(1.0f, 179.0f)
      .field("BlendModeStart", &Dialogues::BlendModeStart).about("Blend into the focus camera")
      .field("BlendModeEnd", &Dialogues::BlendModeEnd).about("Blend back out of the focus camera");
}

}  // namespace game
