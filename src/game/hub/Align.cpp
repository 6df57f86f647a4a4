#include "game/hub/Align.h"

#include "engine/reflect/Reflection.h"
#include "game/hub/ASMethods.h"

namespace game {

void Align::AlignTransform(engine::Transform* t) {
  if (t) ASMethods::Align(GetTransform(), *t);
}

void Align::Reflect(engine::TypeBuilder<Align>& t) { t.op("AlignTransform", &Align::AlignTransform); }
REGISTER_COMPONENT(Align);

}  // namespace game
