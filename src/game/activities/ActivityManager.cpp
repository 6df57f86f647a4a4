#include "game/activities/ActivityManager.h"

#include <algorithm>

#include "engine/reflect/Reflection.h"
#include "game/activities/Activity.h"
#include "game/hub/GameManager.h"
#include "engine/core/ManagerInstance.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/runtime/World.h"
#include "game/progress/PrefKeys.h"

namespace game {

void ActivityData::Reflect(engine::TypeBuilder<ActivityData>& t) {
  t.field("LevelIndex", &ActivityData::LevelIndex).field("m_Activity", &ActivityData::m_Activity);
}

void ActivityManager::Reflect(engine::TypeBuilder<ActivityManager>& t) {
  t.field("InitFromGameManager", &ActivityManager::InitFromGameManager)
      .field("Activity", &ActivityManager::Activity)
      .field("env", &ActivityManager::env)
      .op("Init", &ActivityManager::Init)
      .op("NextActivity", &ActivityManager::NextActivity)
      .op("NexActivityUnlock", &ActivityManager::NexActivityUnlock)
      .op("CurrentActivityComplete", &ActivityManager::CurrentActivityComplete);
}
REGISTER_COMPONENT(ActivityManager);

ActivityManager* ActivityManager::Instance(engine::World& world) { return engine::ManagerInstance<ActivityManager>::Plain(world.Graph()); }

void ActivityManager::Awake() {
  if (env) env->SetActive(true);
  engine::ManagerInstance<ActivityManager>::Claim(*this);
  initFromHub_ = RegisterInit(*this, InitFromGameManager);
}

void ActivityManager::Start() {
  if (!initFromHub_) Init();
}

void ActivityManager::Init() {
  engine::Log::Info("Activity = " + std::to_string(ReadPref(World(), PrefKeys::Activity)), this);
  NextActivity();
}

void ActivityManager::NextActivity() {
  for (const ActivityData& entry : Activity) {
    if (entry.m_Activity) entry.m_Activity->GetGameObject().SetActive(false);
  }
  const int level = ReadPref(World(), PrefKeys::Activity);
  for (const ActivityData& entry : Activity) {
    if (entry.LevelIndex != level || !entry.m_Activity) continue;
    entry.m_Activity->GetGameObject().SetActive(true);
    currentActivity = entry.m_Activity;
    if (engine::Trace& trace = Graph().GetTrace(); trace.On()) {
      trace.Emit("activity", {{"activity", entry.m_Activity->Describe()}, {"level", int64_t{level}}});
    }
    return;
  }
  engine::Log::Warning(NoActivityMessage(level), this);
}

std::string ActivityManager::NoActivityMessage(int level) const {
  std::string message = "Activity = " + std::to_string(level) + ": no entry has LevelIndex " + std::to_string(level);
  if (Activity.empty()) return message + " (the list is empty)";
  int lowest = Activity.front().LevelIndex;
  int highest = lowest;
  for (const ActivityData& entry : Activity) {
    lowest = std::min(lowest, entry.LevelIndex);
    highest = std::max(highest, entry.LevelIndex);
  }
  return message + " (levels " + std::to_string(lowest) + "\u2013" + std::to_string(highest) + ")";
}

void ActivityManager::NexActivityUnlock() {
  const int level = ReadPref(World(), PrefKeys::Activity);
  if (level != ReadPref(World(), PrefKeys::UnLockedActivity)) return;
  WritePref(World(), PrefKeys::UnLockedActivity, level + 1);
  engine::Log::Info("Next Activity Unlock ho gae..", this);
}

void ActivityManager::CurrentActivityComplete() {
  game::Activity* activity = currentActivity.Get();
  if (!activity) return;
  activity->ActivityComplete();
  if (GameManager* hub = GameManager::Instance(World())) hub->GoogleAnalytic(activity->GetGameObject().Name() + " Skip");
}

}  // namespace game
