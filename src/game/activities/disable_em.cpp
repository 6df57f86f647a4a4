#include "game/activities/disable_em.h"

namespace game {

REGISTER_COMPONENT(disable_em);

}  // namespace game
