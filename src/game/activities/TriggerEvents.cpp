#include "game/activities/TriggerEvents.h"

#include "engine/reflect/Reflection.h"
#include "game/activities/ButtonEventsAssign.h"
#include "game/activities/TagFilter.h"
#include "engine/core/GameObject.h"

namespace game {

void TriggerEvents::Reflect(engine::TypeBuilder<TriggerEvents>& t) {
  t.field("TriggerTags", &TriggerEvents::TriggerTags)
      .field("OnTriggerEnterEvent", &TriggerEvents::OnTriggerEnterEvent)
      .field("OnTriggerExitEvent", &TriggerEvents::OnTriggerExitEvent)
      .field("OnEnterConditionalEvents", &TriggerEvents::OnEnterConditionalEvents)
      .field("OnExitConditionalEvents", &TriggerEvents::OnExitConditionalEvents)
      .op("AddOnEnterConditionalEvent", &TriggerEvents::AddOnEnterConditionalEvent)
      .op("AddOnExitConditionalEvent", &TriggerEvents::AddOnExitConditionalEvent)
      .op("RemoveOnEnterConditionalEvent", &TriggerEvents::RemoveOnEnterConditionalEvent)
      .op("RemoveOnExitConditionalEvent", &TriggerEvents::RemoveOnExitConditionalEvent);
}
REGISTER_COMPONENT(TriggerEvents);

bool TriggerEvents::CheckTags(const engine::Collider& other, const std::string& tag) const {
  return game::CheckTags(other, tag);
}

void TriggerEvents::OnTriggerEnter(engine::Collider& other) {
  ForEachMatchingTag(TriggerTags, other, [&] {
    OnTriggerEnterEvent.Invoke();
    // Read after the list ran: the list may have attached one to this very slot.
    if (ConditionalTriggerEvents* events = OnEnterConditionalEvents.Get()) events->OnEvent();
  });
}

void TriggerEvents::OnTriggerExit(engine::Collider& other) {
  ForEachMatchingTag(TriggerTags, other, [&] {
    OnTriggerExitEvent.Invoke();
    if (ConditionalTriggerEvents* events = OnExitConditionalEvents.Get()) events->OnEvent();
    if (ButtonEventsAssign* assign = GetComponent<ButtonEventsAssign>()) assign->HideButton();
  });
}

}  // namespace game
