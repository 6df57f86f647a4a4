/*
 * Plays the game on autopilot from its first scene and checks the printed transcript, where scene
 * loads, button presses and preference writes appear as lines of text. The helper turns a data
 * folder, a play time and an optional level into one such transcript, and each test compares it
 * with the lines it should hold. The data folder is the only thing that links two runs, so a test
 * that needs saved progress passes the same folder twice.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/PlayCommand.h"
#include "support/WorldFixture.h"
#include "CapturedOutput.h"

namespace {

using testing_support::Captured;
using testing_support::ExpectInOrder;
using testing_support::TempDir;

std::string PlayFromTheSplash(const std::string& dataDir, double seconds, int level = -1) {
  app::PlayOptions options;
  options.headless = true;
  options.autopilot = true;
  options.seconds = seconds;
  options.level = level;
  options.dataDir = dataDir;
  int code = -1;
  std::string transcript = Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions that
  // return void.
  EXPECT_EQ(code, 0);
  return transcript;
}


TEST(FlowPlaythrough, AFreshInstallGoesFromTheSplashToLevelZeroAndTheNextRunResumes) {
  TempDir data;
  ExpectInOrder(PlayFromTheSplash(data.Path().string(), 18),
                {
                    "[    0.000] Scene loaded: Splash",
                    "[    8.017] Scene loaded: Main Menu",
                    "Analytics hit: Main Menu",
                    "Autopilot presses Play",
                    "Loading Level_Selection: 0%",
                    "Loading Level_Selection: 100%",
                    "Scene loaded: Level_Selection",
                    "Analytics hit: Level Selection",
                    "Autopilot presses level 0",
                    "Preference \"Activity\" = 0",
                    "Analytics hit: Level_Selected = 0",
                    "Loading Gameplay: 100%",
                    "Scene loaded: Gameplay",
                    "Activity = 0",
                    "Loading Hospital: 0%",
                    "Scene loaded: Hospital (additive)",
                    "Mission brief: Greet the patient at the reception desk",
                    "Preference \"UnLocked_Activity\" = 1",
                });

  // Same folder as the first run, which left UnLocked_Activity at 1: the autopilot now turns one
  // page and picks level 1 instead of level 0.
  ExpectInOrder(PlayFromTheSplash(data.Path().string(), 16),
                {
                    "Scene loaded: Level_Selection",
                    "Autopilot presses the next page",
                    "Autopilot presses level 1",
                    "Preference \"Activity\" = 1",
                    "Analytics hit: Level_Selected = 1",
                    "Scene loaded: Gameplay",
                    "Activity = 1",
                });
}

TEST(FlowPlaythrough, LevelOptionPicksAnOpenLevelAndRefusesALockedOne) {
  TempDir data;
  // A new folder has no progress, so level 2 is still locked.
  const std::string locked = PlayFromTheSplash(data.Path().string(), 17, 2);
  ExpectInOrder(locked, {"Autopilot presses the next page", "Autopilot presses the next page", "Autopilot: level 2 is locked"});
  EXPECT_EQ(locked.find("Scene loaded: Gameplay"), std::string::npos) << locked;
}

}  // namespace
