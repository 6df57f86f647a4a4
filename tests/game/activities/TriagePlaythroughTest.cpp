#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/progress/PrefKeys.h"
#include "support/GameFixture.h"
#include "game/ui/UIManager.h"

namespace {

namespace keys = game::PrefKeys;

// The shipped gameplay scene's triage level, walked by moving the player's rigid body.
class TriagePlaythroughTest : public testing_support::GameFixture {
 protected:
  TriagePlaythroughTest() : GameFixture("content") {
    engine::GameSettings::Read(World().Assets()).Apply(Graph().LayerNames());
    game::WritePref(World(), keys::Activity, 3);
    game::WritePref(World(), keys::UnLockedActivity, 3);
    World().Scenes().LoadSceneNow("Gameplay");
    Frames(2);
  }
  engine::Transform& Player() { return Object("Player").GetTransform(); }
  // Walks the player along +Z at 2 m/s until it passes `z` (or a time limit).
  void WalkTo(float z) {
    engine::Rigidbody& body = *Object("Player").GetComponent<engine::Rigidbody>();
    for (int frame = 0; Player().Position().z < z && frame < 600; ++frame) {
      body.velocity = {0.0f, body.velocity.y, 2.0f};
      Frames(1);
    }
  }
  engine::Button& ActionButton() { return *game::UIManager::Instance(World())->ActionButton; }
  bool Completed() { return Object("HUD/MissionComplete").ActiveSelf(); }
};

TEST_F(TriagePlaythroughTest, DeskArmsTheButtonWhichArmsTheBedWhichCompletes) {
  EXPECT_NEAR(Player().Position().x, 30.0f, 0.01f) << "placed at the triage start";
  EXPECT_FALSE(ActionButton().GetGameObject().ActiveSelf());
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
  EXPECT_EQ(game::ReadPref(World(), keys::UnLockedActivity), 4);
  EXPECT_NEAR(Player().Position().y, 0.9f, 0.05f) << "stood on the floor all along";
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
  Seconds(2);
  EXPECT_TRUE(log_.Contains("Triage: at the bed"));
  EXPECT_FALSE(Completed());
}

}  // namespace
