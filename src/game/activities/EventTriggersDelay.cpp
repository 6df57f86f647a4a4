/*
 * OnEnable starts a Wait routine through delays_, and the routine fires OnEnableEvent once when
 * its time is up.
 */
#include "game/activities/EventTriggersDelay.h"

#include "engine/reflect/Reflection.h"

namespace game {

void EventTriggersDelay::Reflect(engine::TypeBuilder<EventTriggersDelay>& t) {
  t.about("Runs an event list a while after each enabling")
      .field("EnableDelay", &EventTriggersDelay::EnableDelay).about("Wait between enabling and the event list").unit("s").range(0.0f, 60.0f)
      .field("OnEnableEvent", &EventTriggersDelay::OnEnableEvent).about("Runs EnableDelay seconds after each enabling");
}
REGISTER_COMPONENT(EventTriggersDelay);

engine::Routine EventTriggersDelay::Wait() {
  // The delay is read as the wait begins; changing EnableDelay later affects the next enabling.
  co_await engine::WaitForSeconds(EnableDelay);
  OnEnableEvent.Invoke();
}

}  // namespace game
