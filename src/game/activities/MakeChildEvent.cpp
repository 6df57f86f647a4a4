/*
 * Entering and leaving colliders are filtered by TriggerTags and reparented, and the matching
 * event runs afterwards, so its listeners already see the new parent.
 */
#include "game/activities/MakeChildEvent.h"

#include "engine/reflect/Reflection.h"
#include "game/activities/TagFilter.h"
#include "engine/core/GameObject.h"

namespace game {

void MakeChildEvent::Reflect(engine::TypeBuilder<MakeChildEvent>& t) {
  t.about("Carries colliders that enter its trigger along as children until they leave")
      .field("TriggerTags", &MakeChildEvent::TriggerTags).about("Tags of the colliders that count")
      .field("OnTriggerEnterEvent", &MakeChildEvent::OnTriggerEnterEvent).about("Runs after an entering collider was made a child")
      .field("OnTriggerExitEvent", &MakeChildEvent::OnTriggerExitEvent).about("Runs after a leaving collider was detached");
}
REGISTER_COMPONENT(MakeChildEvent);

bool MakeChildEvent::CheckTags(const engine::Collider& other, const std::string& tag) const {
  return game::CheckTags(other, tag);
}

void MakeChildEvent::OnTriggerEnter(engine::Collider& other) {
  ForEachMatchingTag(TriggerTags, other, [&] {
    // The collider's own transform is moved. A collider on a child object would ride along without
    // the rest of its hierarchy.
    other.GetTransform().SetParent(&GetTransform(), true);
    OnTriggerEnterEvent.Invoke();
  });
}

void MakeChildEvent::OnTriggerExit(engine::Collider& other) {
  ForEachMatchingTag(TriggerTags, other, [&] {
    // The parent from before the entry is not remembered, so the collider goes to the root even if
    // it came from under another object.
    other.GetTransform().SetParent(nullptr, true);
    OnTriggerExitEvent.Invoke();
  });
}

}  // namespace game
