#pragma once
// CustomAnimationEvent: three animation events of the characters' clips, by name, each firing
// its own event list: MedNGlassOn (WhenOnEventCalls), MedOff (MedOffEvent), GlassOff
// (GlassOffEvent).

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class CustomAnimationEvent : public engine::Component {
 public:
  engine::EventList WhenOnEventCalls;
  engine::EventList MedOffEvent;
  engine::EventList GlassOffEvent;

  void MedNGlassOn() { WhenOnEventCalls.Invoke(); }
  void MedOff() { MedOffEvent.Invoke(); }
  void GlassOff() { GlassOffEvent.Invoke(); }

  static void Reflect(engine::TypeBuilder<CustomAnimationEvent>& t);
};

}  // namespace game
