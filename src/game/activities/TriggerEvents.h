#pragma once
// TriggerEvents: a trigger zone filtered by tag. A counted collider entering runs the enter list,
// then the enter slot's conditional events; leaving runs the exit list, then the exit slot's, then
// hides the button of a ButtonEventsAssign on the same object.

#include <string>
#include <vector>

#include "game/activities/ConditionalTriggerEvents.h"
#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"

namespace game {

class TriggerEvents : public engine::Component {
 public:
  std::vector<std::string> TriggerTags = {"Player"};
  engine::EventList OnTriggerEnterEvent;
  engine::EventList OnTriggerExitEvent;
  engine::Ref<ConditionalTriggerEvents> OnEnterConditionalEvents;
  engine::Ref<ConditionalTriggerEvents> OnExitConditionalEvents;

  void AddOnEnterConditionalEvent(ConditionalTriggerEvents* events) { OnEnterConditionalEvents = events; }
  void AddOnExitConditionalEvent(ConditionalTriggerEvents* events) { OnExitConditionalEvents = events; }
  void RemoveOnEnterConditionalEvent() { OnEnterConditionalEvents.Reset(); }
  void RemoveOnExitConditionalEvent() { OnExitConditionalEvents.Reset(); }
  bool CheckTags(const engine::Collider& other, const std::string& tag) const;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<TriggerEvents>& t);
};

}  // namespace game
