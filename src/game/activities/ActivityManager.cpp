/*
 * Switches the game to the activity of the level stored under PrefKeys::Activity. Init leads into
 * NextActivity, which turns the listed activities off, turns the matching one on and remembers it
 * in currentActivity_ for CurrentActivityComplete. Selection and unlocking read the stored level
 * afresh on each call, so it must be written before either runs.
 */
#include "game/activities/ActivityManager.h"

#include <algorithm>

#include "engine/reflect/Reflection.h"
#include "game/activities/Activity.h"
#include "game/hub/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/runtime/World.h"
#include "game/progress/PrefKeys.h"

namespace game {

void ActivityData::Reflect(engine::TypeBuilder<ActivityData>& t) {
  t.about("One level's entry in the activity manager's list")
      .field("LevelIndex", &ActivityData::LevelIndex).about("Level index the entry stands for")
      .field("m_Activity", &ActivityData::m_Activity).about("The activity of that level");
}

void ActivityManager::Reflect(engine::TypeBuilder<ActivityManager>& t) {
  t.about("Enables the activity of the current level and disables the others")
      .field("InitFromGameManager", &ActivityManager::InitFromGameManager).about("Initialise from the GameManager's first frame instead of its own")
      .field("Activity", &ActivityManager::Activity).about("Every level's entry, in designer order")
      .field("env", &ActivityManager::env).about("The environment root, activated when the manager is created")
      .op("Init", &ActivityManager::Init).about("Logs the current level and selects its activity")
      .op("NextActivity", &ActivityManager::NextActivity).about("Enables the activity of the current level and disables the others")
      .op("NexActivityUnlock", &ActivityManager::NexActivityUnlock).about("Unlocks the next level when the highest unlocked one was played")
      .op("CurrentActivityComplete", &ActivityManager::CurrentActivityComplete).about("Completes the current activity at once (skip)");
}
REGISTER_COMPONENT(ActivityManager);

void ActivityManager::Awake() {
  if (env) env->SetActive(true);
  HubManager::Awake();
}

void ActivityManager::Init() {
  engine::Log::Info("Activity = " + std::to_string(ReadPref(World(), PrefKeys::Activity)), this);
  NextActivity();
}

// The running activity goes off with the rest, so selecting the same level again switches its
// object off and on, which restarts it through OnEnable. When no entry matches, all stay off and
// currentActivity_ keeps its earlier value.
void ActivityManager::NextActivity() {
  for (const ActivityData& entry : Activity) {
    if (entry.m_Activity) entry.m_Activity->GetGameObject().SetActive(false);
  }
  const int level = ReadPref(World(), PrefKeys::Activity);
  for (const ActivityData& entry : Activity) {
    // The first usable entry wins: of two entries for level 2, the second is enabled only if the
    // first has no activity set.
    if (entry.LevelIndex != level || !entry.m_Activity) continue;
    entry.m_Activity->GetGameObject().SetActive(true);
    currentActivity_ = entry.m_Activity;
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
  // The list need not be sorted, so both ends are searched: indices 2, 0, 3 give "levels 0–3", and
  // the gap at 1 is not shown.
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
  // With level 3 played and 3 unlocked the value becomes 4; playing level 2 changes nothing, nor
  // does a second call for level 3, which then compares 3 with 4.
  if (level != ReadPref(World(), PrefKeys::UnLockedActivity)) return;
  WritePref(World(), PrefKeys::UnLockedActivity, level + 1);
  engine::Log::Info("Next Activity Unlock ho gae..", this);
}

void ActivityManager::CurrentActivityComplete() {
  // Kept in a local so that the name reported below is the completed activity's, even if
  // completing it selects another.
  game::Activity* activity = currentActivity_.Get();
  if (!activity) return;
  activity->ActivityComplete();
  if (GameManager* hub = GameManager::Instance(World())) hub->GoogleAnalytic(activity->GetGameObject().Name() + " Skip");
}

}  // namespace game
