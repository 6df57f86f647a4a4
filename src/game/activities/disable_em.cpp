/*
 * Registers a component whose Start deactivates the very object it sits on.
 */
#include "game/activities/disable_em.h"

#include "engine/reflect/Reflection.h"

namespace game {

void disable_em::Reflect(engine::TypeBuilder<disable_em>& t) { t.about("Deactivates its own object on its first frame"); }
REGISTER_COMPONENT(disable_em);

}  // namespace game
