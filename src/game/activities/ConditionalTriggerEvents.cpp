#include "game/activities/ConditionalTriggerEvents.h"

#include "engine/reflect/Reflection.h"

namespace game {

void ConditionalTriggerEvents::Reflect(engine::TypeBuilder<ConditionalTriggerEvents>& t) {
  t.field("OnTriggerEvent", &ConditionalTriggerEvents::OnTriggerEvent).op("OnEvent", &ConditionalTriggerEvents::OnEvent);
}
REGISTER_COMPONENT(ConditionalTriggerEvents);

}  // namespace game
