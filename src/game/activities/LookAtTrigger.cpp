/*
 * An entering collider is tested against TriggerTags, and for a match every looker is turned once
 * before the enter event runs; nothing keeps turning them afterwards. Leaving only fires the exit
 * event.
 */
#include "game/activities/LookAtTrigger.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/reflect/Reflection.h"
#include "game/activities/TagFilter.h"
#include "game/hub/ASMethods.h"

namespace game {

void LookAtTrigger::Reflect(engine::TypeBuilder<LookAtTrigger>& t) {
  t.about("Turns objects toward colliders that enter its trigger")
      .field("TriggerTags", &LookAtTrigger::TriggerTags).about("Tags of the colliders that count")
      .field("Looker", &LookAtTrigger::Looker).about("Objects turned toward the entering collider")
      .field("OnTriggerEnterEvent", &LookAtTrigger::OnTriggerEnterEvent).about("Runs after the lookers are turned")
      .field("OnTriggerExitEvent", &LookAtTrigger::OnTriggerExitEvent).about("Runs when a counted collider leaves");
}
REGISTER_COMPONENT(LookAtTrigger);

bool LookAtTrigger::CheckTags(const engine::Collider& other, const std::string& tag) const {
  return game::CheckTags(other, tag);
}

void LookAtTrigger::LookAt(engine::Transform* t, engine::Transform* looker) {
  if (!t || !looker) return;
  const engine::Quat heading = ASMethods::Heading(t->Position(), GetTransform().Position());
  // At 60 frames per second this is about 1.67, clamped to 1, a full turn; at 200 it is 0.5, which
  // leaves the looker halfway.
  const float factor = std::clamp(Time().DeltaTime() * 100.0f, 0.0f, 1.0f);
  // The turn starts from this object's rotation, not the looker's, so the looker's earlier
  // rotation has no influence and all lookers end up with the same one.
  looker->SetRotation(engine::Slerp(GetTransform().Rotation(), heading, factor));
}

void LookAtTrigger::OnTriggerEnter(engine::Collider& other) {
  ForEachMatchingTag(TriggerTags, other, [&] {
    for (const auto& looker : Looker) LookAt(&other.GetTransform(), looker.Get());
    OnTriggerEnterEvent.Invoke();
  });
}

void LookAtTrigger::OnTriggerExit(engine::Collider& other) {
  ForEachMatchingTag(TriggerTags, other, [&] { OnTriggerExitEvent.Invoke(); });
}

}  // namespace game
