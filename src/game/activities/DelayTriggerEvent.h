#pragma once
// DelayTriggerEvent: TriggerEvent(time) counts down in game time, on a label if one is set, then
// runs Events. The countdown ends unfired when the object is deactivated or destroyed.

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"
#include "game/activities/PendingDelays.h"

namespace engine {
class Text;
}

namespace game {

class DelayTriggerEvent : public engine::Component {
 public:
  engine::EventList Events;
  engine::Ref<engine::Transform> FocusPoint;  // designer data, not used
  bool foucsAuto = false;                     // designer data, not used
  engine::Ref<engine::Text> TimerText;

  // Every call starts its own countdown; two calls fire Events twice.
  void TriggerEvent(float time);
  std::vector<PendingDelays::Delay> RunningDelays() const { return delays_.Running(*this); }
  static void Reflect(engine::TypeBuilder<DelayTriggerEvent>& t);

 private:
  engine::Routine Countdown(float time);

  PendingDelays delays_;
};

}  // namespace game
