#include "game/activities/EventTriggersDelay.h"

#include "engine/reflect/Reflection.h"

namespace game {

void EventTriggersDelay::Reflect(engine::TypeBuilder<EventTriggersDelay>& t) {
  t.field("EnableDelay", &EventTriggersDelay::EnableDelay).field("OnEnableEvent", &EventTriggersDelay::OnEnableEvent);
}
REGISTER_COMPONENT(EventTriggersDelay);

engine::Routine EventTriggersDelay::Wait() {
  co_await engine::WaitForSeconds(EnableDelay);
  OnEnableEvent.Invoke();
}

}  // namespace game
