#include "game/activities/EventTriggers.h"

#include "engine/reflect/Reflection.h"

namespace game {

void EventTriggers::Reflect(engine::TypeBuilder<EventTriggers>& t) {
  t.field("OnAwakeEvent", &EventTriggers::OnAwakeEvent)
      .field("OnEnableEvent", &EventTriggers::OnEnableEvent)
      .field("OnStartEvent", &EventTriggers::OnStartEvent)
      .field("OnDisableEvents", &EventTriggers::OnDisableEvents);
}
REGISTER_COMPONENT(EventTriggers);

}  // namespace game
