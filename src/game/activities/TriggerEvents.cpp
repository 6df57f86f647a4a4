/*
 * Turns trigger contacts into event calls, filtered by tag. Each matching tag entry runs the event
 * list first and then the conditional events in the matching slot, so a list can change what its
 * slot fires. The slots hold one reference each and stay set between contacts until replaced or
 * reset.
 */
#include "game/activities/TriggerEvents.h"

#include "engine/reflect/Reflection.h"
#include "game/activities/ButtonEventsAssign.h"
#include "game/activities/TagFilter.h"
#include "engine/core/GameObject.h"

namespace game {

void TriggerEvents::Reflect(engine::TypeBuilder<TriggerEvents>& t) {
  t.about("Runs event lists when tagged colliders enter and leave its trigger")
      .field("TriggerTags", &TriggerEvents::TriggerTags).about("Tags of the colliders that count")
      .field("OnTriggerEnterEvent", &TriggerEvents::OnTriggerEnterEvent).about("Runs when a counted collider enters")
      .field("OnTriggerExitEvent", &TriggerEvents::OnTriggerExitEvent).about("Runs when a counted collider leaves")
      .field("OnEnterConditionalEvents", &TriggerEvents::OnEnterConditionalEvents).about("Conditional events attached at run time; fired after the enter list")
      .field("OnExitConditionalEvents", &TriggerEvents::OnExitConditionalEvents).about("Conditional events attached at run time; fired after the exit list")
      .op("AddOnEnterConditionalEvent", &TriggerEvents::AddOnEnterConditionalEvent).about("Attaches the given conditional events to entering, replacing any earlier ones")
      .op("AddOnExitConditionalEvent", &TriggerEvents::AddOnExitConditionalEvent).about("Attaches the given conditional events to leaving, replacing any earlier ones")
      .op("RemoveOnEnterConditionalEvent", &TriggerEvents::RemoveOnEnterConditionalEvent).about("Detaches the enter conditional events")
      .op("RemoveOnExitConditionalEvent", &TriggerEvents::RemoveOnExitConditionalEvent).about("Detaches the exit conditional events");
}
REGISTER_COMPONENT(TriggerEvents);

// The `game::` prefix is needed: an unqualified call would find this member first and recurse
// without end.
bool TriggerEvents::CheckTags(const engine::Collider& other, const std::string& tag) const {
  return game::CheckTags(other, tag);
}

// The loop walks TriggerTags by reference while the events run, so a list run from here must not
// resize it.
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
    // The slot is looked up on every pass, so with two matching tags an exit list that resets it
    // on the first pass silences it for both.
    if (ConditionalTriggerEvents* events = OnExitConditionalEvents.Get()) events->OnEvent();
    // Looked up at the moment of leaving, so a ButtonEventsAssign added at run time is found too;
    // without one the step is skipped.
    if (ButtonEventsAssign* assign = GetComponent<ButtonEventsAssign>()) assign->HideButton();
  });
}

}  // namespace game
