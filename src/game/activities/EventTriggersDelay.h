#pragma once
// EventTriggersDelay: each enabling waits EnableDelay seconds of game time, then runs
// OnEnableEvent. The wait ends unfired when the object is deactivated or destroyed; enabling
// again starts a fresh full wait.

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"
#include "game/activities/PendingDelays.h"

namespace game {

class EventTriggersDelay : public engine::Component {
 public:
  float EnableDelay = 0.0f;
  engine::EventList OnEnableEvent;
  std::vector<PendingDelays::Delay> RunningDelays() const { return delays_.Running(*this); }
  static void Reflect(engine::TypeBuilder<EventTriggersDelay>& t);

 protected:
  void OnEnable() override { delays_.Start(*this, Wait(), "OnEnableEvent", EnableDelay); }

 private:
  engine::Routine Wait();

  PendingDelays delays_;
};

}  // namespace game
