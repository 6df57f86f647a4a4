#include "game/activities/Activity.h"

#include "engine/core/SceneGraph.h"

#include "engine/reflect/Reflection.h"
#include "game/activities/ActivityManager.h"
#include "game/hub/GameManager.h"
#include "engine/core/Log.h"
#include "game/ui/UIManager.h"

namespace game {

void Activity::Reflect(engine::TypeBuilder<Activity>& t) {
  t.field("PlayerInitPosition", &Activity::PlayerInitPosition)
      .field("Cash", &Activity::Cash)
      .field("OnInitDelayTimer", &Activity::OnInitDelayTimer)
      .field("OnCompleteDelayTimer", &Activity::OnCompleteDelayTimer)
      .field("OnInit", &Activity::OnInit)
      .field("OnComplete", &Activity::OnComplete)
      .field("OnFailed", &Activity::OnFailed)
      .op("Init", &Activity::Init)
      .op("OnActivityInit", &Activity::OnActivityInit)
      .op("ActivityComplete", static_cast<void (Activity::*)()>(&Activity::ActivityComplete))
      .op("ActivityComplete", static_cast<void (Activity::*)(float)>(&Activity::ActivityComplete));
}
REGISTER_COMPONENT(Activity);

void Activity::Awake() { GetGameObject().SetActive(false); }

void Activity::OnEnable() {
  Init();
  delays_.Start(*this, StartAfterDelay(), "OnInit", OnInitDelayTimer);
}

void Activity::Init() {
  UI = engine::Ref<UIManager>(UIManager::Instance(World()));
  GameManager* hub = GameManager::Instance(World());
  if (hub && PlayerInitPosition) hub->SetPlayerPosition(PlayerInitPosition.Get());
  if (hub) hub->GoogleAnalytic(GetGameObject().Name() + " Activity Start");
}

void Activity::OnActivityInit() { delays_.Start(*this, StartAfterDelay(), "OnInit", OnInitDelayTimer); }

void Activity::ActivityComplete(float delay) { delays_.Start(*this, CompleteAfter(delay), "ActivityComplete", delay); }

void Activity::ActivityComplete() {
  if (ActivityManager* manager = ActivityManager::Instance(World())) manager->NexActivityUnlock();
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

engine::Routine Activity::CompleteAfter(float delay) {
  co_await engine::WaitForSeconds(delay);
  ActivityComplete();
}

}  // namespace game
