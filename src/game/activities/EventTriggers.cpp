/*
 * Publishes four lists that the class's lifecycle overrides fire directly. No flag guards them, so
 * switching the component off and on again fires OnDisableEvents and then OnEnableEvent anew.
 */
#include "game/activities/EventTriggers.h"

#include "engine/reflect/Reflection.h"

namespace game {

void EventTriggers::Reflect(engine::TypeBuilder<EventTriggers>& t) {
  t.about("Runs event lists when the component is created, enabled, starts and is disabled")
      .field("OnAwakeEvent", &EventTriggers::OnAwakeEvent).about("Runs when the component is created")
      .field("OnEnableEvent", &EventTriggers::OnEnableEvent).about("Runs each time it is enabled")
      .field("OnStartEvent", &EventTriggers::OnStartEvent).about("Runs on its first frame")
      .field("OnDisableEvents", &EventTriggers::OnDisableEvents).about("Runs each time it is disabled");
}
REGISTER_COMPONENT(EventTriggers);

}  // namespace game
