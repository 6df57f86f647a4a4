#pragma once
// ActionTrigger: one action of one performer, started and stopped from event lists, dialogues or
// the performer's DefaultAction.
//
// SetAction starts the performer's state (HumanoidBehavior::SetAction), hands it this trigger's
// event table, switches the action's IK on and runs OnActionStart. With a TeleportPosition it also
// joins the hub's tick list to place the performer: pinned to the spot every frame for
// PositionSetTimer (0.5 s), or (Lerp) gliding toward it at LerpSpeed per second for
// PositionLerpTimer (2 s); the tick leaves the list when the placement is over. StopAction stops
// the state, switches the IK off and runs OnActionStop; it does not cut a placement short.
//
// Re-entry: each SetAction with a spot adds one tick registration and each finished placement
// removes one. A SetAction during an unfinished placement therefore leaves one registration
// over: idle while PositionSet holds, it makes every later placement of this trigger advance
// `timer` once more per frame (the placement ends that many times sooner). Nothing stops the
// previous action of the performer when another trigger starts one: its OnActionStop does not
// run and its IK stays on.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/hub/IUpdateOptimizer.h"

namespace engine {
class Transform;
}

namespace game {

class AnimationEventTriggers;
class HumanoidBehavior;
class StateIK;

class ActionTrigger : public engine::Component, public IUpdateOptimizer {
 public:
  bool IsPlayer = false;
  std::string ActionToPerform = "None";
  // The performer; for IsPlayer, found on the hub's Player when empty (and kept).
  engine::Ref<HumanoidBehavior> Behavior;
  engine::Ref<AnimationEventTriggers> AnimationEvents;
  engine::Ref<engine::Transform> TeleportPosition;
  bool Lerp = false;
  float LerpSpeed = 2.0f;
  engine::Ref<StateIK> Ik;
  engine::EventList OnActionStart;
  engine::EventList OnActionStop;

  void SetAction();
  void StopAction();
  void TickUpdate() override;

  bool PlacementDone() const { return PositionSet; }
  float PlacementTime() const { return timer; }

  static void Reflect(engine::TypeBuilder<ActionTrigger>& t);

 private:
  HumanoidBehavior* Performer();
  void TraceAction(std::string_view event);

  float PositionSetTimer = 0.5f;   // s pinned
  float PositionLerpTimer = 2.0f;  // s gliding
  bool PositionSet = false;
  float timer = 0.0f;
};

}  // namespace game
