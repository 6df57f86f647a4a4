/*
 * Runs a mission from enabling to completion. Enabling places the player and starts a delay that
 * ends in OnInit; completion, immediate or delayed, ends in the same ActivityComplete(), which
 * unlocks the next level, informs the HUD and fires OnComplete. Both waits are coroutines started
 * through delays_, which also lets RunningDelays list them.
 */
#include "game/activities/Activity.h"

#include "engine/core/SceneGraph.h"

#include "engine/reflect/Reflection.h"
#include "game/activities/ActivityManager.h"
#include "game/hub/GameManager.h"
#include "engine/core/Log.h"
#include "game/ui/UIManager.h"

namespace game {

// Each about, unit and range describes the field or operation just before it. The casts pick one
// overload each, as both operations share the name ActivityComplete.
void Activity::Reflect(engine::TypeBuilder<Activity>& t) {
  t.about("One level's mission: places the player, fires its start events and completes the level")
      .field("PlayerInitPosition", &Activity::PlayerInitPosition).about("Where the player is placed when the activity is enabled; may be empty")
      .field("Cash", &Activity::Cash).about("Coin reward of the mission; not read by any operation")
      .field("OnInitDelayTimer", &Activity::OnInitDelayTimer).about("Delay between enabling and OnInit").unit("s").range(0.0f, 60.0f)
      .field("OnCompleteDelayTimer", &Activity::OnCompleteDelayTimer).about("Designer value for the completion delay; ActivityComplete takes its own").unit("s").range(0.0f, 60.0f)
      .field("OnInit", &Activity::OnInit).about("Runs once the start delay has passed")
      .field("OnComplete", &Activity::OnComplete).about("Runs on completion")
      .field("OnFailed", &Activity::OnFailed).about("Failure events of the mission; not fired by the activity")
      .op("Init", &Activity::Init).about("Places the player and reports the start (runs on enabling)")
      .op("OnActivityInit", &Activity::OnActivityInit).about("Starts the start delay again; OnInit fires once more")
      .op("ActivityComplete", static_cast<void (Activity::*)()>(&Activity::ActivityComplete)).about("Completes the level now")
      .op("ActivityComplete", static_cast<void (Activity::*)(float)>(&Activity::ActivityComplete)).about("Completes the level after the given seconds of game time").unit("s");
}
REGISTER_COMPONENT(Activity);

void Activity::Awake() { GetGameObject().SetActive(false); }

void Activity::OnEnable() {
  Init();
  // Started after Init, so the player is placed and UI is set before OnInit can fire.
  delays_.Start(*this, StartAfterDelay(), "OnInit", OnInitDelayTimer);
}

void Activity::Init() {
  // Looked up again on each Init, and empty when there is no HUD; completion then skips the panel.
  UI = engine::Ref<UIManager>(UIManager::Instance(World()));
  GameManager* hub = GameManager::Instance(World());
  // With no start point set, the player stays where it is.
  if (hub && PlayerInitPosition) hub->SetPlayerPosition(PlayerInitPosition.Get());
  if (hub) hub->GoogleAnalytic(GetGameObject().Name() + " Activity Start");
}

void Activity::OnActivityInit() { delays_.Start(*this, StartAfterDelay(), "OnInit", OnInitDelayTimer); }

void Activity::ActivityComplete(float delay) { delays_.Start(*this, CompleteAfter(delay), "ActivityComplete", delay); }

// The unlock comes first, so the HUD and OnComplete's listeners already find the raised level.
// Nothing here remembers an earlier completion: each call runs all the steps, though
// NexActivityUnlock's own comparison stops a second unlock while the current level is unchanged.
void Activity::ActivityComplete() {
  if (ActivityManager* manager = ActivityManager::Instance(World())) manager->NexActivityUnlock();
  // Cash is only handed to the HUD; the activity itself adds no coins.
  if (UI) UI->MissionComplete(Cash);
  engine::Log::Info("Level Completed", this);
  if (engine::Trace& trace = Graph().GetTrace(); trace.On()) trace.Emit("activity_complete", {{"activity", Describe()}});
  OnComplete.Invoke();
  if (GameManager* hub = GameManager::Instance(World())) hub->GoogleAnalytic(GetGameObject().Name() + " Activity Completed");
}

engine::Routine Activity::StartAfterDelay() {
  co_await engine::WaitForSeconds(OnInitDelayTimer);
  if (engine::Trace& trace = Graph().GetTrace(); trace.On()) trace.Emit("activity_init", {{"activity", Describe()}});
  OnInit.Invoke();
}

// The delay is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle by the time it is read.
engine::Routine Activity::CompleteAfter(float delay) {
  co_await engine::WaitForSeconds(delay);
  ActivityComplete();
}

}  // namespace game
