#pragma once
// HumanoidBehavior: the acting side of a character, beside its animator. An action is an
// animator state entered by name: SetAction cross-fades to it (0.1 s) and sets the bool "Action";
// StopAction clears "Action" and cross-fades to the state "None". The action's clips raise
// animation events that call ActionEvents(name), which runs the named event of the table the
// last trigger brought (AnimationTriggers).
//
// The animator contract: a bool "Action", one state per action named as the trigger's
// ActionToPerform, and a state "None".

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class ActionTrigger;
class AnimationEventTriggers;

class HumanoidBehavior : public engine::Component {
 public:
  std::string CharacterName;
  engine::Ref<ActionTrigger> DefaultAction;
  std::string ActionPerforming;
  // The trigger and event table of the last action started; stopping clears neither.
  engine::Ref<ActionTrigger> CurrentTrigger;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<AnimationEventTriggers> AnimationTriggers;

  // First frame: takes the animator of this object, then SetDefaultState.
  void Init();
  // Starts DefaultAction, when set.
  void SetDefaultState();
  virtual void SetAction(const std::string& action, ActionTrigger* trigger);
  void StopAction();
  void ActionEvents(const std::string& str);
  // Turns the character about the vertical axis toward `t`, at `timer` per second (a spherical
  // interpolation by delta time × timer per call).
  void LookAt(engine::Transform* t, float timer);

  // Watch keys: the action performed, its trigger's path and the last event name received.
  void AddWatchFields(engine::TraceRecord& sample) const override;
  static void Reflect(engine::TypeBuilder<HumanoidBehavior>& t);

 protected:
  void Start() override { Init(); }

 private:
  // The animator: the cached one, or (before the first frame) the object's own.
  engine::Animator* Anim();

  std::string lastEvent_;  // the last name ActionEvents received, for the watch sample
};

}  // namespace game
