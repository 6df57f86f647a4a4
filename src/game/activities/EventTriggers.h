#pragma once
// EventTriggers: event lists for the engine moments: created, each enabling, first frame, each
// disabling.

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"

namespace game {

class EventTriggers : public engine::Component {
 public:
  engine::EventList OnAwakeEvent;
  engine::EventList OnEnableEvent;
  engine::EventList OnStartEvent;
  engine::EventList OnDisableEvents;

  static void Reflect(engine::TypeBuilder<EventTriggers>& t);

 protected:
  void Awake() override { OnAwakeEvent.Invoke(); }
  void OnEnable() override { OnEnableEvent.Invoke(); }
  void Start() override { OnStartEvent.Invoke(); }
  void OnDisable() override { OnDisableEvents.Invoke(); }
};

}  // namespace game
