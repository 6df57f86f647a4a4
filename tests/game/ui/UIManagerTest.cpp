/*
 * Exercises the HUD's controller: fading controls, pausing, moving between levels, skipping a
 * level for an ad and completing a mission. Each fixture test starts with the HUD scene loaded and
 * one frame run, so the fade is already one tick of 1/60 second in. Level buttons start an
 * asynchronous load that replaces the HUD and ignore further presses while it is pending. Tests
 * that press several in turn therefore let each load finish and bring the HUD back.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/core/SceneGraph.h"
#include "engine/random/Random.h"
#include "engine/platform/PlatformServices.h"
#include "game/movement/ControllerInputManager.h"
#include "game/hub/ScreenViewSender.h"
#include "game/progress/PrefKeys.h"
#include "support/GameFixture.h"
#include "game/services/AdService.h"
#include "game/support/HubScene.h"
#include "game/support/RecordingSender.h"
#include "game/ui/UIManager.h"

namespace {

using game::PrefKeys::Activity;
using game::PrefKeys::UnLockedActivity;
using game::UIManager;

using testing_support::RecordingSender;

class UIManagerTest : public testing_support::GameFixture {
 protected:
  UIManagerTest() {
    // A tiny gameplay scene for the level buttons to load. Finding its "Next Level" object is how
    // tests know that a load went through.
    WriteScene("GamePlay", "objects: [{name: Next Level}]");
    LoadHud();
    // Its object survives scene loads, so the pointer stays good while tests reload the HUD.
    sender = &testing_support::KeepRecordingSender(World());
  }
  // Loads the HUD scene afresh (with a hub unless told) and runs its first frame.
  void LoadHud(bool withHub = true) {
    LoadScene("Hud", withHub ? testing_support::HubScene() : testing_support::HudScene());
    Frames(1);
  }
  // Presses a button that loads the next level, lets that load finish, and brings the HUD back.
  void PressAndLoad(void (UIManager::*press)()) {
    (Hud().*press)();
    // The handle is kept apart from the HUD because the finished load takes the HUD away; asking
    // Hud() inside the loop could then find no instance.
    const engine::AsyncOperation load = Hud().Operation();
    while (!load.IsDone()) Frames(1);
    LoadHud();
  }
  // Looks the instance up on each call, so it follows reloads. It needs a HUD in the world, since
  // the pointer is dereferenced unchecked.
  UIManager& Hud() { return *UIManager::Instance(World()); }
  float ControlsAlpha() { return Object("HUD/Controls").GetComponent<engine::CanvasGroup>()->Alpha(); }
  RecordingSender* sender = nullptr;
};

TEST_F(UIManagerTest, InitHidesTheActionButtonAndControlsFadeInOverASecond) {
  EXPECT_FALSE(Object("HUD/Action").ActiveSelf());
  EXPECT_NEAR(ControlsAlpha(), 1.0f / 60, 1e-4f) << "Init set 0, then the first tick";
  Seconds(0.5);
  // The extra 1/60 is the frame LoadHud already ran.
  EXPECT_NEAR(ControlsAlpha(), 0.5f + 1.0f / 60, 1e-3f);
  Seconds(1);
  EXPECT_FLOAT_EQ(ControlsAlpha(), 1.0f);
}

TEST_F(UIManagerTest, FocusTurnsTheFadeBackMidwayAndTakesControl) {
  // Long enough to finish the fade-in, so the fade-out starts from exactly 1.
  Seconds(2);
  Hud().Focus(true);
  EXPECT_FALSE(Object("Player").GetComponent<game::ControllerInputManager>()->CanControl);
  Seconds(0.5);
  EXPECT_NEAR(ControlsAlpha(), 0.5f, 0.02f);
  // The fade turns round from where it stands, about 0.5, instead of starting over: a quarter
  // second later it is at 0.75, and the next half second reaches 1 and stops there.
  Hud().Focus(false);
  Seconds(0.25);
  EXPECT_NEAR(ControlsAlpha(), 0.75f, 0.02f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(ControlsAlpha(), 1.0f);
  EXPECT_TRUE(Object("Player").GetComponent<game::ControllerInputManager>()->CanControl);
}

TEST_F(UIManagerTest, WithoutAHubTheControlsInitHidStillFadeIn) {
  LoadHud(false);
  EXPECT_NEAR(ControlsAlpha(), 1.0f / 60, 1e-4f) << "Init set 0, then the first tick";
  Seconds(1);
  EXPECT_FLOAT_EQ(ControlsAlpha(), 1.0f);
  Hud().Focus(true);
  // A little over the one-second fade, so the value has reached 0 and must be held there.
  Seconds(1.1);
  EXPECT_FLOAT_EQ(ControlsAlpha(), 0.0f) << "focus fades them out as with a hub";
}

TEST_F(UIManagerTest, NextAdvancesAndAboveFourNeverPicksZero) {
  // Level 4 is the last one that simply moves on by one, to 5. From 5 upwards the next level is
  // drawn at random.
  game::WritePref(World(), Activity, 4);
  PressAndLoad(&UIManager::Next);
  EXPECT_EQ(game::ReadPref(World(), Activity), 5);
  std::set<int> picked;
  // The 64 seeds, with starting levels 5, 6 and 7 in turn, make the draw repeatable. Together they
  // must yield both 1 and 2 and nothing else, 0 included.
  for (uint32_t seed = 1; seed <= 64; ++seed) {
    World().GetRandom().Seed(seed);
    game::WritePref(World(), Activity, 5 + static_cast<int>(seed % 3));
    PressAndLoad(&UIManager::Next);
    picked.insert(game::ReadPref(World(), Activity));
  }
  EXPECT_EQ(picked, (std::set<int>{1, 2}));
}

TEST_F(UIManagerTest, PressesDuringTheLevelLoadTheyStartedAreIgnored) {
  game::WritePref(World(), Activity, 1);
  game::WritePref(World(), UnLockedActivity, 1);
  Hud().Next();
  // The first press already moved the level from 1 to 2 and started the load, so this one may
  // change nothing.
  Hud().Next();
  Frames(1);
  Hud().SkipLevel();
  Hud().Restart();
  EXPECT_EQ(game::ReadPref(World(), Activity), 2) << "one level on, not three";
  EXPECT_EQ(game::ReadPref(World(), UnLockedActivity), 1);
  EXPECT_TRUE(sender->sent.empty());
  // Each button has exactly one ignored press, since the first Next was accepted. The notice is
  // informational, not an error.
  for (const char* press : {"Next", "SkipLevel", "Restart"}) {
    const std::string ignored = std::string(press) + " ignored: the level load already started is still pending";
    EXPECT_EQ(log_.Count(ignored), 1) << press;
    EXPECT_TRUE(log_.Contains(ignored, engine::LogLevel::Info)) << press;
  }
  Frames(4);
  EXPECT_NE(Graph().Find("Next Level"), nullptr) << "the one load went ahead";
}

TEST_F(UIManagerTest, SkipLevelCapsTheUnlockReportsTheSkippedLevelAndAdvances) {
  struct Case {
    int level, unlocked, unlockedAfter;
    const char* screen;
  };
  // A skip raises the unlock by one but not beyond 5: 3 becomes 4, 4 becomes 5, and 5 stays. The
  // reported number is the stored level plus one, so level 2 is "Activity 3".
  for (const Case& c : {Case{2, 3, 4, "Activity 3 Skipped"}, Case{2, 5, 5, "Activity 3 Skipped"}, Case{0, 4, 5, "Activity 1 Skipped"}}) {
    game::WritePref(World(), Activity, c.level);
    game::WritePref(World(), UnLockedActivity, c.unlocked);
    sender->sent.clear();
    PressAndLoad(&UIManager::SkipLevel);
    EXPECT_EQ(game::ReadPref(World(), UnLockedActivity), c.unlockedAfter);
    EXPECT_EQ(game::ReadPref(World(), Activity), c.level + 1);
    EXPECT_EQ(sender->sent, std::vector<std::string>{c.screen});
  }
  // The count runs over the whole test: one rewarded video for each of the three skips.
  EXPECT_EQ(World().Service<game::AdService>().Count(game::AdService::Kind::RewardedVideo), 3);

  // Without a connection a skip must do nothing: the level stays at 2 and no screen is reported.
  World().Platform().SetInternetReachable(false);
  game::WritePref(World(), Activity, 2);
  sender->sent.clear();
  Hud().SkipLevel();
  EXPECT_EQ(game::ReadPref(World(), Activity), 2);
  EXPECT_TRUE(sender->sent.empty());
}

TEST_F(UIManagerTest, SkipLevelGoesOnWhenTheSenderFails) {
  sender->thenFail = [] { throw std::runtime_error("offline"); };
  game::WritePref(World(), Activity, 2);
  // The sender keeps the name and then throws. The skip must still advance the level, show the
  // loading panel and request its video.
  EXPECT_NO_THROW(Hud().SkipLevel());
  EXPECT_EQ(sender->sent, std::vector<std::string>{"Activity 3 Skipped"});
  EXPECT_EQ(game::ReadPref(World(), Activity), 3);
  EXPECT_TRUE(Object("HUD/Loading").ActiveSelf());
  EXPECT_EQ(World().Service<game::AdService>().Count(game::AdService::Kind::RewardedVideo), 1);
}

// Pausing all but stops game time: the HUD's fade-in (a second of game time) holds where it is
// and the pause panel shows; resuming hides the panel and the fade goes on at full speed.
TEST_F(UIManagerTest, PauseHoldsTheFadeAndResumeLetsItRunOn) {
  Seconds(0.5);
  const float halfway = ControlsAlpha();
  Hud().Pause();
  EXPECT_TRUE(Object("HUD/Pause").ActiveSelf());
  Seconds(2);
  // Time is slowed, not stopped, so the fade may creep a little during the two seconds; the
  // tolerance allows for that.
  EXPECT_NEAR(ControlsAlpha(), halfway, 0.005f);
  Hud().Resume();
  EXPECT_FALSE(Object("HUD/Pause").ActiveSelf());
  Seconds(0.25);
  EXPECT_NEAR(ControlsAlpha(), halfway + 0.25f, 0.01f);
}

TEST_F(UIManagerTest, PauseSlowsTimeAndALoadFromPauseRunsAtNormalSpeed) {
  Hud().Pause();
  EXPECT_TRUE(Object("HUD/Pause").ActiveSelf());
  // Leaving from the pause panel must restore the time scale, or the load and the next level would
  // run in slowed time.
  Hud().Next();
  EXPECT_FLOAT_EQ(Time().TimeScale(), 1.0f);
  EXPECT_TRUE(Object("HUD/Loading").ActiveSelf());
  std::vector<std::string> readOut;
  engine::Text& text = *Object("HUD/Loading/Text").GetComponent<engine::Text>();
  // The text is read before each frame, giving the read-out at 0, 1 and 2 frames. The fourth frame
  // swaps the scene, so the reference into the old HUD is not used after this loop.
  for (int i = 0; i < 3; ++i) {
    readOut.push_back(text.GetText());
    Frames(1);
  }
  EXPECT_EQ(readOut, (std::vector<std::string>{"0%", "33%", "67%"}));
  Frames(1);
  EXPECT_NE(Graph().Find("Next Level"), nullptr) << "the gameplay scene was loaded again";
}

TEST(UIManagerReadOut, ProgressMapsToSliderAndPercent) {
  struct Case {
    float progress, slider;
    const char* text;
  };
  // Progress is divided by 0.9 and capped at 1: 0.45 gives 0.5 and "50%", while 0.9 and 1.0 both
  // show a full slider.
  for (const Case& c : {Case{0.0f, 0.0f, "0%"}, Case{0.45f, 0.5f, "50%"}, Case{0.9f, 1.0f, "100%"}, Case{1.0f, 1.0f, "100%"}}) {
    EXPECT_FLOAT_EQ(UIManager::SliderValue(c.progress), c.slider);
    EXPECT_EQ(UIManager::PercentText(c.progress), c.text);
  }
  EXPECT_TRUE(UIManager::FloatBool(0.5f, 0.5f, 0.5f));
  EXPECT_FALSE(UIManager::FloatBool(0.3f, 0.5f, 0.3f));
  // For false, BoolFloat returns its last argument.
  EXPECT_FLOAT_EQ(UIManager::BoolFloat(false, 1.0f, 2.0f), 2.0f);
}

TEST_F(UIManagerTest, MissionCompleteShowsThePanelAsksForAnAdAndTakesControl) {
  // With ShowAds at 0 the first interstitial request on the ordinary store is swallowed, so it is
  // set to 1 for the request to be counted.
  game::WritePref(World(), game::PrefKeys::ShowAds, 1);
  Hud().MissionComplete(100);
  EXPECT_TRUE(Object("HUD/Complete").ActiveSelf());
  EXPECT_TRUE(Hud().IsFocus());
  EXPECT_EQ(World().Service<game::AdService>().Count(game::AdService::Kind::Interstitial), 1);
}

}  // namespace
