#pragma once
// Activity: one level's mission. It switches itself off when created and from then on only the
// activity manager enables it. Every time it is enabled it places the player at its start point,
// reports " Activity Start" and, after its start delay, fires OnInit. Completion raises the
// unlocked level, opens the HUD's completion panel and fires OnComplete.

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/activities/PendingDelays.h"

namespace game {

class UIManager;

class Activity : public engine::Component {
 public:
  engine::Ref<engine::Transform> PlayerInitPosition;
  int Cash = 100;
  float OnInitDelayTimer = 0.0f;
  float OnCompleteDelayTimer = 0.0f;
  engine::EventList OnInit;
  engine::EventList OnComplete;
  engine::EventList OnFailed;

  void Init();
  // Runs the start delay again: OnInit fires once more after OnInitDelayTimer.
  void OnActivityInit();
  // Completes after `delay` seconds of game time (cancelled if the activity is switched off first).
  void ActivityComplete(float delay);
  void ActivityComplete();

  // The start and completion delays still running.
  std::vector<PendingDelays::Delay> RunningDelays() const { return delays_.Running(*this); }

  static void Reflect(engine::TypeBuilder<Activity>& t);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine StartAfterDelay();
  engine::Routine CompleteAfter(float delay);

  PendingDelays delays_;

  engine::Ref<UIManager> UI;
};

}  // namespace game
