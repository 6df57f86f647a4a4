#include "game/activities/WhenEnable.h"

#include "engine/reflect/Reflection.h"

namespace game {

void WhenEnable::Reflect(engine::TypeBuilder<WhenEnable>& t) { t.field("WhenEnableEvent", &WhenEnable::WhenEnableEvent); }
REGISTER_COMPONENT(WhenEnable);

}  // namespace game
