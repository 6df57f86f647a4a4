/*
 * Publishes an event list that the OnEnable override invokes, so switching off and on runs it
 * again.
 */
#include "game/activities/WhenEnable.h"

#include "engine/reflect/Reflection.h"

namespace game {

void WhenEnable::Reflect(engine::TypeBuilder<WhenEnable>& t) {
  t.about("Runs an event list each time it is enabled")
      .field("WhenEnableEvent", &WhenEnable::WhenEnableEvent).about("Runs each time the component is enabled");
}
REGISTER_COMPONENT(WhenEnable);

}  // namespace game
