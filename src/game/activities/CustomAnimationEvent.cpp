/*
 * Publishes three operations, each forwarding to its own event list, and the lists that they fire.
 * They share no state: MedOff fires its list even when MedNGlassOn never ran, and calling an
 * operation twice fires its list twice.
 */
#include "game/activities/CustomAnimationEvent.h"

#include "engine/reflect/Reflection.h"

namespace game {

void CustomAnimationEvent::Reflect(engine::TypeBuilder<CustomAnimationEvent>& t) {
  t.about("Animation events for the medicine and the glass, each firing an event list")
      .field("WhenOnEventCalls", &CustomAnimationEvent::WhenOnEventCalls).about("Fired by the animation event MedNGlassOn")
      .field("MedOffEvent", &CustomAnimationEvent::MedOffEvent).about("Fired by the animation event MedOff")
      .field("GlassOffEvent", &CustomAnimationEvent::GlassOffEvent).about("Fired by the animation event GlassOff")
      .op("MedNGlassOn", &CustomAnimationEvent::MedNGlassOn).about("Fires WhenOnEventCalls")
      .op("MedOff", &CustomAnimationEvent::MedOff).about("Fires MedOffEvent")
      .op("GlassOff", &CustomAnimationEvent::GlassOff).about("Fires GlassOffEvent");
}
REGISTER_COMPONENT(CustomAnimationEvent);

}  // namespace game
