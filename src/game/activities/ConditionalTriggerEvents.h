#pragma once
// ConditionalTriggerEvents: an event list on its own object that fires only while some host
// (a TriggerEvents slot, a ButtonEventsAssign) has it attached. Designers attach and detach it
// from other event lists; the host fires its own list first, then this one.

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"

namespace game {

class ConditionalTriggerEvents : public engine::Component {
 public:
  engine::EventList OnTriggerEvent;
  void OnEvent() { OnTriggerEvent.Invoke(); }
  static void Reflect(engine::TypeBuilder<ConditionalTriggerEvents>& t);
};

}  // namespace game
