/*
 * Walks the shipped triage level with the stick: the desk zone arms the action button, pressing it
 * takes the chart, and the bed then completes the level after a delay. The other tests break that
 * chain by leaving the desk or skipping the press, and check that nothing completes or stays
 * armed.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/progress/PrefKeys.h"
#include "game/support/ShippedLevel.h"
#include "game/ui/UIManager.h"

namespace {

namespace keys = game::PrefKeys;

// The shipped gameplay scene's triage level, walked with the stick.
class TriagePlaythroughTest : public testing_support::ShippedLevelFixture {
 protected:
  TriagePlaythroughTest() { StartLevel(3); }
  engine::Button& ActionButton() { return *game::UIManager::Instance(World())->ActionButton; }
  bool Completed() { return Object("HUD/MissionComplete").ActiveSelf(); }
};

TEST_F(TriagePlaythroughTest, DeskArmsTheButtonWhichArmsTheBedWhichCompletes) {
  EXPECT_NEAR(Player().Position().x, 30.0f, 0.01f) << "placed at the triage start";
  EXPECT_FALSE(ActionButton().GetGameObject().ActiveSelf());
  // Positions along the walk: -0.5 is inside the desk zone, 3.0 lies between the zones and 7.5 is
  // at the bed.
  WalkTo(-0.5f);
  EXPECT_TRUE(ActionButton().GetGameObject().ActiveSelf()) << "entering the desk zone arms the action button";
  EXPECT_TRUE(ActionButton().Click());
  EXPECT_TRUE(log_.Contains("Triage: chart taken"));
  EXPECT_FALSE(ActionButton().GetGameObject().ActiveSelf()) << "the press hides the button";
  WalkTo(7.5f);
  EXPECT_TRUE(log_.Contains("Triage: at the bed"));
  EXPECT_FALSE(Completed()) << "completion waits a second";
  Seconds(1.1);
  EXPECT_TRUE(Completed());
  // Completing level 3 stores 4 as the unlocked activity.
  EXPECT_EQ(game::ReadPref(World(), keys::UnLockedActivity), 4);
  EXPECT_NEAR(Player().Position().y, 0.0f, 0.05f) << "stood on the floor all along";
}

TEST_F(TriagePlaythroughTest, LeavingTheDeskZoneWithoutTakingTheChartHidesTheButton) {
  WalkTo(-0.5f);
  ASSERT_TRUE(ActionButton().GetGameObject().ActiveSelf());
  WalkTo(3.0f);  // out of the desk zone, short of the bed's
  EXPECT_FALSE(ActionButton().GetGameObject().ActiveSelf());
  EXPECT_FALSE(log_.Contains("Triage: chart taken"));
}

TEST_F(TriagePlaythroughTest, TheBedDoesNothingBeforeTheChartIsTaken) {
  WalkTo(7.5f);  // straight through the desk zone without pressing
  // Twice the one-second completion delay, so a completion that was merely late would show here.
  Seconds(2);
  EXPECT_TRUE(log_.Contains("Triage: at the bed"));
  EXPECT_FALSE(Completed());
}

}  // namespace
