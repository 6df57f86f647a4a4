// Lint rules for missions: the wiring that loads but leaves a level that never starts, never
// completes, or completes the wrong one. Each rule is a warning unless the fault is certain.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/reflect/EventList.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/LintScene.h"
#include "game/activities/Activity.h"
#include "game/activities/ActivityManager.h"
#include "game/activities/ButtonEventsAssign.h"
#include "game/activities/ConditionalTriggerEvents.h"
#include "game/activities/LookAtTrigger.h"
#include "game/activities/MakeChildEvent.h"
#include "game/activities/TriggerEvents.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

using engine::LintScene;
using engine::WiredCall;

// Gives an entry's path in the list, such as "Activity[2]"; callers append ".LevelIndex" or
// ".m_Activity" to point at one field.
std::string Entry(size_t index) { return "Activity[" + std::to_string(index) + "]"; }

// Compares the registered names as text. After renaming a type or an operation, the strings passed
// by the rules below must follow, or the rules will take existing wiring for missing.
bool Calls(const WiredCall& call, std::string_view type, std::string_view op) {
  return call.call->type->Name() == type && call.call->op->name == op;
}

// The activity whose object holds `component` or one of its parents; absent outside activities.
const Activity* EnclosingActivity(const engine::Component& component) {
  return component.GetGameObject().GetComponentInParent<Activity>();
}

// The levels a player can reach: a fresh install starts at 0, the level selection offers every
// listed level once unlocked, and Next or SkipLevel go on from each of them.
std::set<int> ReachableLevels(const std::vector<ActivityData>& entries) {
  std::vector<int> pending{0};
  for (const ActivityData& entry : entries) pending.push_back(entry.LevelIndex);
  std::set<int> reached;
  while (!pending.empty()) {
    const int level = pending.back();
    pending.pop_back();
    // The result set doubles as the visited mark. Levels that lead back to one another would
    // otherwise keep the loop running forever.
    if (!reached.insert(level).second) continue;
    for (int next : UIManager::NextLevels(level)) pending.push_back(next);
  }
  return reached;
}

// Checks one manager's list in two passes: first each entry against the earlier ones, then the
// reachable levels against the levels found. Both maps keep the first index seen, so with levels
// 0, 1, 1, 1 the last two entries are both reported against Activity[1].
void LintManagerList(LintScene& scene, const ActivityManager& manager) {
  std::map<int, size_t> firstOfLevel;
  std::map<const Activity*, size_t> firstOfActivity;
  for (size_t i = 0; i < manager.Activity.size(); ++i) {
    const ActivityData& entry = manager.Activity[i];
    // The level is recorded before the check for an empty activity. An entry without one thus
    // still counts as the level's entry, and the second pass does not report the same level again.
    const auto [level, newLevel] = firstOfLevel.try_emplace(entry.LevelIndex, i);
    if (!newLevel) {
      scene.Warn(manager, Entry(i) + ".LevelIndex",
                 "LevelIndex " + std::to_string(entry.LevelIndex) + " is also " + Entry(level->second) +
                     "'s; only the first entry of a level is ever enabled");
    }
    if (!entry.m_Activity) {
      scene.Warn(manager, Entry(i), "the entry names no activity (m_Activity), so level " +
                                        std::to_string(entry.LevelIndex) + " runs without a mission");
      // An empty reference must not reach the code below: two of them would look like one activity
      // listed twice, and the message reads the activity's object.
      continue;
    }
    const auto [activity, newActivity] = firstOfActivity.try_emplace(entry.m_Activity.Get(), i);
    if (!newActivity) {
      scene.Warn(manager, Entry(i) + ".m_Activity",
                 entry.m_Activity->GetGameObject().Path() + " is listed twice (also " + Entry(activity->second) +
                     "); each activity is one level's mission");
    }
  }
  const std::set<int> reachable = ReachableLevels(manager.Activity);
  for (const int level : reachable) {
    if (firstOfLevel.contains(level)) continue;
    // Collects the levels that lead here, so that levels 1 and 2 leading to 3 give " from level 1,
    // 2". It can stay empty only for level 0, since listed levels were skipped above and any other
    // got in through an earlier level. That is why an empty text means the fresh install's start.
    std::string from;
    for (const int earlier : reachable) {
      for (int next : UIManager::NextLevels(earlier)) {
        if (next == level) from += (from.empty() ? " from level " : ", ") + std::to_string(earlier);
      }
    }
    const std::string how = from.empty() ? "where a fresh install starts" : "which Next and SkipLevel reach" + from;
    scene.Warn(manager, "Activity",
               "no entry has LevelIndex " + std::to_string(level) + ", " + how + "; that level would run without a mission");
  }
}

// Lints each manager's list, then looks from the other side at each activity. The first manager
// found counts as the one that selects levels, but the lists of the others are checked too.
void ActivityManagers(LintScene& scene) {
  const std::vector<ActivityManager*> managers = scene.All<ActivityManager>();
  for (size_t i = 0; i < managers.size(); ++i) {
    if (i > 0) {
      scene.Warn(*managers[i], {},
                 "a second ActivityManager in the scene; only " + managers[0]->GetGameObject().Path() +
                     "'s selects the level");
    }
    LintManagerList(scene, *managers[i]);
  }

  // Pooled over all managers, so an activity listed only by a second manager is not also reported
  // as unlisted.
  std::set<const Activity*> listed;
  for (const ActivityManager* manager : managers) {
    for (const ActivityData& entry : manager->Activity) listed.insert(entry.m_Activity.Get());
  }
  for (const Activity* activity : scene.All<Activity>()) {
    if (!LintScene::AuthoredActive(activity->GetGameObject())) {
      // The one failure among these rules, because such a level can never start; the list check
      // below still runs for the same activity.
      scene.Fail(activity->GetGameObject(), {},
                 "the activity's object (or a parent) is written inactive: an activity switches itself off when "
                 "first enabled, so the manager could never start this level; leave it active");
    }
    if (!listed.contains(activity)) {
      scene.Warn(*activity, {},
                 managers.empty() ? std::string("no ActivityManager in this scene, so nothing enables this activity")
                                  : "not listed in the ActivityManager's Activity list, so no level enables it");
    }
  }
}

// Completion: every activity needs a call that completes it, and a call inside one activity that
// completes another is almost always a copied line.
void Completions(LintScene& scene) {
  std::set<const Activity*> completed;
  for (const WiredCall& call : scene.Calls()) {
    const Activity* enclosing = EnclosingActivity(*call.holder);
    if (Calls(call, "ActivityManager", "CurrentActivityComplete")) {
      // This call targets the manager and names no activity, so it is credited to the activity
      // that holds it. Outside any activity that is null, which matches nothing in the loop below.
      completed.insert(enclosing);
      continue;
    }
    if (!Calls(call, "Activity", "ActivityComplete")) continue;
    const auto* target = dynamic_cast<const Activity*>(call.call->target.Get());
    completed.insert(target);
    // Both sides must be known. A call held outside every activity may complete any of them
    // without a warning, and a mismatched call still counts as completing its target.
    if (enclosing && target && target != enclosing) {
      scene.Warn(call, "Activity.ActivityComplete completes " + target->GetGameObject().Path() +
                           ", not the activity holding this list (" + enclosing->GetGameObject().Path() + ")");
    }
  }
  for (const Activity* activity : scene.All<Activity>()) {
    if (!completed.contains(activity)) {
      scene.Warn(*activity, {},
                 "no event list calls Activity.ActivityComplete on this activity, so the level never completes");
    }
  }
}

// Works for any component type with a TriggerTags list; TagFilters names the types that it covers.
template <class Zone>
void LintTags(LintScene& scene) {
  for (const Zone* zone : scene.template All<Zone>()) {
    if (zone->TriggerTags.empty()) {
      scene.Warn(*zone, "TriggerTags", "no tags, so the zone reacts to nothing");
      continue;
    }
    std::set<std::string> seen;
    for (const std::string& tag : zone->TriggerTags) {
      // The first occurrence goes to ExpectTag and each repeat is reported instead, so "Player"
      // listed twice gives one tag check and one warning.
      if (!seen.insert(tag).second) {
        scene.Warn(*zone, "TriggerTags",
                   "tag '" + tag + "' is listed twice, so each contact runs the zone's events twice");
      } else {
        scene.ExpectTag(tag, *zone, "TriggerTags");
      }
    }
  }
}

void TagFilters(LintScene& scene) {
  LintTags<TriggerEvents>(scene);
  LintTags<LookAtTrigger>(scene);
  LintTags<MakeChildEvent>(scene);
}

// Conditional events fire only while attached, and a ButtonEventsAssign acts only once armed:
// one that no call reaches is wiring that never runs.
void Unreached(LintScene& scene) {
  std::set<const engine::Object*> attached;
  std::set<const engine::Object*> armed;
  for (const WiredCall& call : scene.Calls()) {
    // Any call that passes the conditional events as its object argument counts as attaching them,
    // whatever the operation. Calls without such an argument add null, which matches no component.
    attached.insert(call.call->argument.objectValue.Get());
    // A direct OnEvent call runs the list without a host, so it counts as reached as well.
    if (Calls(call, "ConditionalTriggerEvents", "OnEvent")) attached.insert(call.call->target.Get());
    if (Calls(call, "ButtonEventsAssign", "AssignEvents")) armed.insert(call.call->target.Get());
  }
  for (const ConditionalTriggerEvents* events : scene.All<ConditionalTriggerEvents>()) {
    if (!attached.contains(events)) {
      scene.Warn(*events, {},
                 "no call attaches these conditional events (TriggerEvents.AddOnEnterConditionalEvent, "
                 "AddOnExitConditionalEvent, ButtonEventsAssign.AddConditionalEvent), so OnTriggerEvent never runs");
    }
  }
  const std::vector<UIManager*> huds = scene.All<UIManager>();
  // Only the first HUD is consulted, and its action button matters just for components whose own
  // Button is empty.
  const bool actionButton = !huds.empty() && huds.front()->ActionButton;
  for (const ButtonEventsAssign* assign : scene.All<ButtonEventsAssign>()) {
    // The missing button is examined only for components that some call arms, so each gets at most
    // one of the two warnings.
    if (!armed.contains(assign)) {
      scene.Warn(*assign, {}, "no call to ButtonEventsAssign.AssignEvents arms it, so OnButtonClick never runs");
    } else if (!assign->Button && !actionButton) {
      scene.Warn(*assign, "Button", "no Button and no UIManager with an ActionButton, so AssignEvents arms nothing");
    }
  }
}

// A zone wired on its exit side only runs its events when the player leaves, never on arrival:
// almost always the exit slot or list chosen where the enter one was meant.
void ExitOnlyZones(LintScene& scene) {
  std::set<const engine::Object*> enterAttached;
  std::set<const engine::Object*> exitAttached;
  for (const WiredCall& call : scene.Calls()) {
    if (Calls(call, "TriggerEvents", "AddOnEnterConditionalEvent")) enterAttached.insert(call.call->target.Get());
    if (Calls(call, "TriggerEvents", "AddOnExitConditionalEvent")) exitAttached.insert(call.call->target.Get());
  }
  for (const TriggerEvents* zone : scene.All<TriggerEvents>()) {
    // A side counts as wired in three ways: calls in its own list, a conditional slot filled in
    // the scene, or a call that attaches conditional events at run time. Looking at the list alone
    // would flag zones whose arrival side is filled later.
    const bool enter = !zone->OnTriggerEnterEvent.Empty() || zone->OnEnterConditionalEvents ||
                       enterAttached.contains(zone);
    const bool exit = !zone->OnTriggerExitEvent.Empty() || zone->OnExitConditionalEvents ||
                      exitAttached.contains(zone);
    // A zone with neither side wired passes without a warning here, as does one with both.
    if (exit && !enter) {
      scene.Warn(*zone, {},
                 "only the exit side is wired (OnTriggerExitEvent, the exit slot): its events run when the player "
                 "leaves the zone, never on arrival; for arrival use OnTriggerEnterEvent or "
                 "AddOnEnterConditionalEvent");
    }
  }
}

// The HUD of a scene with levels must let the player finish one and go on to the next.
void Hud(LintScene& scene) {
  // Scenes without a level manager, such as a plain menu, need no completion panel or Next call.
  if (scene.All<ActivityManager>().empty()) return;
  const std::vector<UIManager*> huds = scene.All<UIManager>();
  if (huds.empty()) {
    scene.Warn(*scene.All<ActivityManager>().front(), {},
               "the scene has levels but no UIManager, so completing one shows nothing and Next cannot be pressed");
    // The checks below read the first HUD, so they cannot run without one.
    return;
  }
  const UIManager& hud = *huds.front();
  if (!hud.MissionCompletePanel) {
    scene.Warn(hud, "MissionCompletePanel", "no completion panel, so a completed level shows nothing");
  }
  bool next = false;
  // One call in any event list of the scene is enough; it need not belong to a button or to this
  // HUD.
  for (const WiredCall& call : scene.Calls()) next = next || Calls(call, "UIManager", "Next");
  if (!next) scene.Warn(hud, {}, "no button calls UIManager.Next, so a completed level leads nowhere");
}

// Each rule gathers its own sets from the scene and relies on no other rule having run. A new rule
// needs its own line here.
REGISTER_LINT_RULE(ActivityManagers);
REGISTER_LINT_RULE(Completions);
REGISTER_LINT_RULE(TagFilters);
REGISTER_LINT_RULE(Unreached);
REGISTER_LINT_RULE(ExitOnlyZones);
REGISTER_LINT_RULE(Hud);

}  // namespace
}  // namespace game
