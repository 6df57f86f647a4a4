/*
 * Passes its own transform to ASMethods::Align as the one to move; a null argument leaves the
 * object where it is.
 */
#include "game/hub/Align.h"

#include "engine/reflect/Reflection.h"
#include "game/hub/ASMethods.h"

namespace game {

void Align::AlignTransform(engine::Transform* t) {
  if (t) ASMethods::Align(GetTransform(), *t);
}

void Align::Reflect(engine::TypeBuilder<Align>& t) {
  t.about("Moves its object onto another transform")
      .op("AlignTransform", &Align::AlignTransform).about("Gives this object the position and rotation of the given transform");
}
REGISTER_COMPONENT(Align);

}  // namespace game
