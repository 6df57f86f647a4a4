#include "game/activities/disable_em.h"

#include "engine/reflect/Reflection.h"

namespace game {

REGISTER_COMPONENT(disable_em);

}  // namespace game
