/*
 * Starts and stops a performer's action and moves the performer to its spot over the following
 * ticks. SetAction resolves the performer and keeps it in Behavior, which StopAction, TickUpdate
 * and TraceAction then read without looking it up again. PositionSet and timer carry the placement
 * from one tick to the next.
 */
#include "game/actions/ActionTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"
#include "game/actions/AnimationEventTriggers.h"
#include "game/actions/HumanoidBehavior.h"
#include "game/actions/StateIK.h"
#include "game/hub/GameManager.h"

namespace game {

void ActionTrigger::Reflect(engine::TypeBuilder<ActionTrigger>& t) {
  t.about("One action of one performer: the animator state, where to stand, the hand IK and the events")
      .field("IsPlayer", &ActionTrigger::IsPlayer).about("The performer is the player (found on the hub's Player when Behavior is empty)")
      .field("ActionToPerform", &ActionTrigger::ActionToPerform).about("Name of the animator state to enter")
      .field("Behavior", &ActionTrigger::Behavior).about("The performer")
      .field("AnimationEvents", &ActionTrigger::AnimationEvents).about("Named events the action's clips raise")
      .field("TeleportPosition", &ActionTrigger::TeleportPosition).about("Where the performer is placed (position and rotation); none: not placed")
      .field("Lerp", &ActionTrigger::Lerp).about("Glide to the spot for 2 s instead of being pinned to it for 0.5 s")
      .field("LerpSpeed", &ActionTrigger::LerpSpeed).about("Glide rate per second: each frame covers delta time × LerpSpeed of the remaining way").unit("1/s").range(0, 20)
      .field("Ik", &ActionTrigger::Ik).about("Hand IK and hand poses switched on for the action")
      .field("OnActionStart", &ActionTrigger::OnActionStart).about("Runs when the action starts")
      .field("OnActionStop", &ActionTrigger::OnActionStop).about("Runs when the action stops")
      .op("SetAction", &ActionTrigger::SetAction).about("Starts the action")
      .op("StopAction", &ActionTrigger::StopAction).about("Stops the action (a placement in progress still finishes)");
}
REGISTER_COMPONENT(ActionTrigger);

// Looks the player up when IsPlayer is set and Behavior is empty, so a performer set beforehand
// wins. May return null, after logging a warning.
HumanoidBehavior* ActionTrigger::Performer() {
  if (IsPlayer && !Behavior) {
    GameManager* hub = GameManager::Instance(World());
    if (hub && hub->Player) Behavior = hub->Player->GetComponent<HumanoidBehavior>();
  }
  if (!Behavior) {
    engine::Log::Warning("ActionTrigger: no performer: set Behavior, or IsPlayer with a HumanoidBehavior on the hub's Player", this);
  }
  return Behavior.Get();
}

void ActionTrigger::SetAction() {
  // Cleared before the tick is registered, because TickUpdate returns at once while PositionSet
  // holds. This happens even when no performer is found.
  PositionSet = false;
  timer = 0.0f;
  HumanoidBehavior* performer = Performer();
  if (!performer) return;
  performer->SetAction(ActionToPerform, this);
  // With no table of its own, the trigger leaves the performer's current one in place.
  if (AnimationEvents) performer->AnimationTriggers = AnimationEvents;
  if (StateIK* ik = Ik.Get()) ik->SetIk(true);
  if (TeleportPosition) AddUpdate();
  TraceAction("action_start");
  // Runs last, so listeners find the state, the IK and the placement already set up.
  OnActionStart.Invoke();
}

// Does no lookup of its own: while Behavior is empty it returns silently, and OnActionStop does
// not run.
void ActionTrigger::StopAction() {
  HumanoidBehavior* performer = Behavior.Get();
  if (!performer) return;
  performer->StopAction();
  if (StateIK* ik = Ik.Get()) ik->SetIk(false);
  TraceAction("action_stop");
  OnActionStop.Invoke();
}

void ActionTrigger::TickUpdate() {
  if (PositionSet) return;
  HumanoidBehavior* performer = Behavior.Get();
  const engine::Transform* spot = TeleportPosition.Get();
  const float dt = Time().DeltaTime();
  if (performer && spot) {
    engine::Transform& body = performer->GetTransform();
    if (Lerp) {
      // A share of the remaining way, so the glide slows as it nears the spot. With LerpSpeed 2 at
      // 60 frames per second t is about 0.033, and after 2 s roughly 2% of the way is left; there
      // is no final snap.
      const float t = dt * LerpSpeed;
      body.SetPositionAndRotation(engine::Lerp(body.Position(), spot->Position(), t),
                                  engine::Slerp(body.Rotation(), spot->Rotation(), t));
    } else {
      body.SetPositionAndRotation(spot->Position(), spot->Rotation());
    }
  }
  // Counts even when the performer or the spot is gone, so the placement still ends and the tick
  // is removed.
  timer += dt;
  if (timer >= (Lerp ? PositionLerpTimer : PositionSetTimer)) {
    PositionSet = true;
    RemoveUpdate();
  }
}

// Reads Behavior unchecked: both callers return early without a performer. They call it before
// running their event list, so this record precedes those of the listeners.
void ActionTrigger::TraceAction(std::string_view event) {
  if (engine::Trace& trace = Graph().GetTrace(); trace.On()) {
    trace.Emit(event, {{"trigger", GetGameObject().Path()}, {"performer", Behavior->GetGameObject().Path()}, {"action", ActionToPerform}});
  }
}

}  // namespace game
