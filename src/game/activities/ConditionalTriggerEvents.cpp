/*
 * Publishes the list and the OnEvent call to the reflection system; OnEvent itself does not check
 * for a host, so a direct call fires the list too.
 */
#include "game/activities/ConditionalTriggerEvents.h"

#include "engine/reflect/Reflection.h"

namespace game {

void ConditionalTriggerEvents::Reflect(engine::TypeBuilder<ConditionalTriggerEvents>& t) {
  t.about("An event list that runs only while a host has it attached")
      .field("OnTriggerEvent", &ConditionalTriggerEvents::OnTriggerEvent).about("Runs on OnEvent")
      .op("OnEvent", &ConditionalTriggerEvents::OnEvent).about("Runs OnTriggerEvent");
}
REGISTER_COMPONENT(ConditionalTriggerEvents);

}  // namespace game
