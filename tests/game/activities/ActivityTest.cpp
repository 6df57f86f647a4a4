/*
 * Runs the activity manager and its activities inside whole hub scenes and checks which one
 * becomes active, where it puts the player and what completing it leaves behind. The stored level
 * is the input: tests that need a particular one write it as a pref before loading, then run a
 * frame so the manager can enable the matching activity. Results are read back from the objects'
 * active switches, from prefs and from the log, whose order of entries shows the order of the
 * steps.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/activities/Activity.h"
#include "game/activities/ActivityManager.h"
#include "engine/core/SceneGraph.h"
#include "game/progress/PrefKeys.h"
#include "support/GameFixture.h"
#include "game/support/HubScene.h"

namespace {

using game::PrefKeys::Activity;
using game::PrefKeys::UnLockedActivity;

// The generated lists leave traces that tests can read: OnComplete switches on the object Done and
// has the hub's GameManager log "L<i> Reward".
class ActivityTest : public testing_support::GameFixture {
 protected:
  // Levels with the given indices, in that order, named "L<i>" (a second use of an index "L<i>b").
  void Load(std::vector<int> levels, float initDelay = 0.0f) {
    // Two pieces of the scene text grow side by side: the manager's entries and the child objects
    // those entries point to. Their indentation is part of the YAML structure, so it has to match
    // the text they are joined to below.
    std::string entries, activities;
    std::set<int> seen;
    for (int level : levels) {
      // The insert reports whether the index is new: {2, 2} gives L2 and then L2b, both with
      // LevelIndex 2. A third 2 would repeat the name L2b, so an index may be used at most twice.
      const std::string name = "L" + std::to_string(level) + (seen.insert(level).second ? "" : "b");
      entries += "            - {LevelIndex: " + std::to_string(level) + ", m_Activity: Activities/" + name + "}\n";
      activities += "      - name: " + name + "\n        components:\n          - Activity:\n              OnInitDelayTimer: " +
                    std::to_string(initDelay) + "\n              OnInit: [{target: Activities/" + name +
                    ", call: GameObject.SetActive, arg: true}]\n              OnComplete: [{target: Done, call: GameObject.SetActive, arg: true}, "
                  "{target: Hub, call: GameManager.GoogleAnalytic, arg: " + name + " Reward}]\n";
    }
    LoadScene("Levels", testing_support::HubScene(R"(
  - name: Done
    active: false
  - name: Activities
    components:
      - ActivityManager:
          Activity:
)" + entries + "    children:\n" + activities));
  }
  // Looked up afresh on each call, so a test that loads several scenes does not hold on to an
  // earlier manager. The result is dereferenced unchecked: load a scene that has a manager first.
  game::ActivityManager& Manager() { return *game::ActivityManager::Instance(World()); }
  bool Active(const std::string& name) { return Object("Activities/" + name).ActiveSelf(); }
};

TEST_F(ActivityTest, OnlyTheStoredLevelRunsAndTheFirstOfDuplicatesWins) {
  game::WritePref(World(), Activity, 2);
  Load({0, 1, 2, 2});
  // Read before any frame has run, so this is the state that loading alone leaves.
  EXPECT_FALSE(Active("L0")) << "activities switch themselves off when created";
  Frames(1);
  EXPECT_FALSE(Active("L0"));
  EXPECT_FALSE(Active("L1"));
  EXPECT_TRUE(Active("L2"));
  EXPECT_FALSE(Active("L2b"));
  EXPECT_EQ(Manager().CurrentActivity(), Object("Activities/L2").GetComponent<game::Activity>());
  EXPECT_TRUE(log_.Contains("Activity = 2"));
  EXPECT_TRUE(log_.Contains("L2 Activity Start"));
}

// Every enabling places the player at the start point, position and rotation together; without
// one the player stays where the scene put it.
TEST_F(ActivityTest, EnablingPlacesThePlayerAtTheStartPointEachTime) {
  const std::string scene = testing_support::HubScene(R"(
  - name: Start Mark
    transform: {position: [4, 0, 6], rotation: [0, 90, 0]}
  - name: Activities
    components:
      - ActivityManager:
          Activity:
            - {LevelIndex: 0, m_Activity: Activities/Placed}
            - {LevelIndex: 1, m_Activity: Activities/Unplaced}
    children:
      - {name: Placed, components: [Activity: {PlayerInitPosition: Start Mark}]}
      - {name: Unplaced, components: [Activity: {}]}
)");
  engine::Transform* player = nullptr;
  const engine::Transform* mark = nullptr;
  // The pointers are fetched again after each load, because they must refer to the objects of the
  // scene just loaded. The level picks the case: 0 has a start point, 1 has none.
  auto load = [&](int level) {
    game::WritePref(World(), Activity, level);
    LoadScene("Levels", scene);
    Frames(1);
    player = &Object("Player").GetTransform();
    mark = &Object("Start Mark").GetTransform();
  };
  load(0);
  EXPECT_EQ(player->Position(), mark->Position());
  EXPECT_EQ(player->Rotation(), mark->Rotation());
  // Moves the player off the mark first; otherwise the check after the second enabling would pass
  // on the strength of the first placement.
  player->SetPositionAndRotation({-3, 0, -3}, engine::Identity());
  Object("Activities/Placed").SetActive(false);
  Object("Activities/Placed").SetActive(true);
  EXPECT_EQ(player->Position(), mark->Position()) << "placed again";

  load(1);
  // The hub scene's own player position, not the mark's (4, 0, 6) from the load before.
  EXPECT_EQ(player->Position(), engine::Vec3(0, 0, -10));
  EXPECT_EQ(player->Rotation(), engine::Identity());
}

TEST_F(ActivityTest, NoEntryForTheLevelRunsNoMission) {
  game::WritePref(World(), Activity, 7);
  Load({0, 1});
  Frames(2);
  EXPECT_FALSE(Active("L0"));
  EXPECT_FALSE(Active("L1"));
  EXPECT_EQ(Manager().CurrentActivity(), nullptr);
  Manager().CurrentActivityComplete();  // nothing to complete
  // Done would be on if the call above had run some level's OnComplete list.
  EXPECT_FALSE(Object("Done").ActiveSelf());
}

TEST_F(ActivityTest, ZeroStartDelayStillFiresOnTheNextFrame) {
  Load({0});
  Frames(1);  // the hub's first frame enables level 0
  EXPECT_EQ(log_.Count("L0 Activity Start"), 1);
  auto& activity = *Object("Activities/L0").GetComponent<game::Activity>();
  int fired = 0;
  // The listener is added after the frame that enabled the activity and still hears OnInit, so
  // even a delay of 0 does not fire within the enabling frame.
  activity.OnInit.AddListener([&] { ++fired; });
  Frames(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(ActivityTest, CompletionRaisesUnlockOnlyForTheHighestUnlockedLevel) {
  struct Case {
    int level, unlocked, expected;
  };
  // Finishing level 3 with 3 unlocked gives 4, although the last level loaded is 3: the pref is
  // not capped by the number of levels. Replaying level 1 with 3 unlocked leaves 3.
  for (const Case& c : {Case{3, 3, 4}, Case{1, 3, 3}, Case{0, 0, 1}}) {
    game::WritePref(World(), Activity, c.level);
    game::WritePref(World(), UnLockedActivity, c.unlocked);
    Load({0, 1, 2, 3});
    Frames(1);
    // Without a delay argument the completion takes effect inside the call; the checks below run
    // no frame in between.
    Manager().CurrentActivity()->ActivityComplete();
    EXPECT_EQ(game::ReadPref(World(), UnLockedActivity), c.expected) << "level " << c.level << ", unlocked " << c.unlocked;
    EXPECT_TRUE(Object("HUD/Complete").ActiveSelf());
    EXPECT_TRUE(Object("Done").ActiveSelf());
  }
}

TEST_F(ActivityTest, DelayedCompletionIsCancelledBySwitchingTheActivityOff) {
  Load({0});
  Frames(1);
  auto& activity = *Manager().CurrentActivity();
  activity.ActivityComplete(2.5f);
  Seconds(1);
  activity.GetGameObject().SetActive(false);
  // 1 s before the switch-off and 3 s after it make 4 s, well past the 2.5 s at which the
  // completion was due.
  Seconds(3);
  EXPECT_FALSE(Object("Done").ActiveSelf());
  activity.GetGameObject().SetActive(true);
  activity.ActivityComplete(0.5f);
  Seconds(0.6);
  EXPECT_TRUE(Object("Done").ActiveSelf());
  EXPECT_TRUE(log_.Contains("L0 Activity Completed"));
}

// The level's own OnComplete list runs (here: a screen it reports) before the activity reports
// itself completed, and a skip reports after both.
TEST_F(ActivityTest, SkippingReportsTheOnCompleteListThenCompletedThenSkip) {
  Load({0});
  Frames(1);
  // Completing through the manager is what counts as a skip; it goes through the activity's normal
  // completion first.
  Manager().CurrentActivityComplete();
  std::vector<std::string> order;
  // The log holds other messages too, so the three of interest are picked out in the order they
  // were written. A message logged twice would show up twice and fail the comparison.
  for (const auto& e : log_.Entries()) {
    if (e.message == "L0 Reward" || e.message == "L0 Activity Completed" || e.message == "L0 Skip") {
      order.push_back(e.message);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"L0 Reward", "L0 Activity Completed", "L0 Skip"}));
}

}  // namespace
