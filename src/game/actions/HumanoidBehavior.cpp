/*
 * Plays a character's actions by animator state name and passes the clips' events on to an event
 * table. Start runs Init, which caches the animator and hands control to the default trigger;
 * SetAction records what was asked for and then drives the animator, and StopAction blends out
 * again. ActionEvents reads AnimationTriggers, which nothing in this code assigns, so whoever
 * starts an action has to supply the table. The recorded action, trigger and last event name feed
 * the watch sample.
 */
#include "game/actions/HumanoidBehavior.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"
#include "game/actions/ActionTrigger.h"
#include "game/actions/AnimationEventTriggers.h"
#include "game/hub/ASMethods.h"

namespace game {

namespace {
// Shared by SetAction and StopAction, so blending into an action and out of it takes the same
// time.
constexpr float kActionFade = 0.1f;  // seconds
}  // namespace

void HumanoidBehavior::Reflect(engine::TypeBuilder<HumanoidBehavior>& t) {
  t.about("A character that performs actions: animator states entered by name, with their animation events")
      .field("CharacterName", &HumanoidBehavior::CharacterName).about("The character's display name (shown by dialogues)")
      .field("DefaultAction", &HumanoidBehavior::DefaultAction).about("The action taken on the first frame and by SetDefaultState; none: the animator's own start")
      .field("ActionPerforming", &HumanoidBehavior::ActionPerforming).about("State name of the last action started (set at run time)")
      .field("CurrentTrigger", &HumanoidBehavior::CurrentTrigger).about("Trigger of the last action started (set at run time)")
      .field("m_Animator", &HumanoidBehavior::m_Animator).about("The animator; taken from this object on the first frame")
      .field("AnimationTriggers", &HumanoidBehavior::AnimationTriggers).about("Named-event table of the last trigger that brought one (set at run time)")
      .op("SetDefaultState", &HumanoidBehavior::SetDefaultState).about("Starts the default action, when there is one")
      .op("StopAction", &HumanoidBehavior::StopAction).about("Clears \"Action\" and cross-fades to the state \"None\"")
      .op("ActionEvents", &HumanoidBehavior::ActionEvents).about("Receives the action clips' animation events: runs the named event of AnimationTriggers");
}
REGISTER_COMPONENT(HumanoidBehavior);

void HumanoidBehavior::Init() {
  // Assigned without a test, so a reference set beforehand is replaced by the animator of this
  // object.
  m_Animator = GetComponent<engine::Animator>();
  SetDefaultState();
}

void HumanoidBehavior::SetDefaultState() {
  if (ActionTrigger* action = DefaultAction.Get()) action->SetAction();
}

// The lookup is repeated on each call while the reference is empty. The result is null when the
// object has no animator, so callers must check it.
engine::Animator* HumanoidBehavior::Anim() {
  // A trigger may start an action before this component's first frame (an activity's OnInit).
  if (!m_Animator) m_Animator = GetComponent<engine::Animator>();
  return m_Animator.Get();
}

void HumanoidBehavior::SetAction(const std::string& action, ActionTrigger* trigger) {
  // Both fields are written before the animator check, so they name the requested action even when
  // it cannot play.
  ActionPerforming = action;
  CurrentTrigger = trigger;
  engine::Animator* animator = Anim();
  if (!animator) {
    engine::Log::Warning("HumanoidBehavior: no Animator on this object, so action '" + action + "' does not play", this);
    return;
  }
  animator->CrossFadeInFixedTime(action, kActionFade);
  animator->SetBool("Action", true);
}

// ActionPerforming keeps its value here, so after a stop it names the last action started, not one
// still running.
void HumanoidBehavior::StopAction() {
  engine::Animator* animator = Anim();
  if (!animator) return;
  animator->SetBool("Action", false);
  animator->CrossFadeInFixedTime("None", kActionFade, -1, 0.0f);
}

void HumanoidBehavior::ActionEvents(const std::string& str) {
  // Stored before the table is looked at, so the watch sample shows names that arrive while no
  // table is set.
  lastEvent_ = str;
  if (AnimationEventTriggers* table = AnimationTriggers.Get()) table->EventTrigger(str);
}

void HumanoidBehavior::LookAt(engine::Transform* t, float timer) {
  if (!t) return;
  engine::Transform& self = GetTransform();
  const engine::Quat target = ASMethods::Heading(t->Position(), self.Position());
  // The factor is a share of the turn still left: at 0.02 s per frame and a timer of 5, each call
  // covers 0.1 of it, so the turn slows as it nears the target. The caller must keep calling to
  // finish it.
  self.SetRotation(engine::Slerp(self.Rotation(), target, Time().DeltaTime() * timer));
}

void HumanoidBehavior::AddWatchFields(engine::TraceRecord& sample) const {
  sample.fields.emplace_back("HumanoidBehavior.action", ActionPerforming);
  const ActionTrigger* trigger = CurrentTrigger.Get();
  // Without a trigger the field is still written, with an empty path, so each sample carries the
  // same keys.
  sample.fields.emplace_back("HumanoidBehavior.trigger", trigger ? trigger->GetGameObject().Path() : std::string());
  sample.fields.emplace_back("HumanoidBehavior.event", lastEvent_);
}

}  // namespace game
