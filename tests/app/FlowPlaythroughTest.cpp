/*
 * Plays the game on autopilot from the splash screen, headless and inside the test process, and
 * checks the time-stamped transcript it prints. A helper runs the play command on a data
 * directory, checks the exit code and hands back the text, in which the tests look for steps in
 * order. Progress travels from run to run through the preference store in that directory, so a
 * test continues a game by reusing the directory, or plants an unlocked level before the run
 * starts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/PlayCommand.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/WorldFixture.h"
#include "CapturedOutput.h"

namespace {

using testing_support::Captured;
using testing_support::ExpectInOrder;
using testing_support::TempDir;

// A level of -1 leaves the choice to the autopilot, which follows the stored progress. The exit
// code is checked here so that a mismatch prints the whole transcript.
std::string PlayFromTheSplash(const std::string& dataDir, double seconds, int level = -1, int exitCode = 0) {
  app::PlayOptions options;
  options.headless = true;
  options.autopilot = true;
  options.seconds = seconds;
  options.level = level;
  options.dataDir = dataDir;
  int code = -1;
  std::string transcript = Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  EXPECT_EQ(code, exitCode) << transcript;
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

  // Depends on the run above having stored UnLocked_Activity = 1 in the same directory: the
  // autopilot now turns one page and takes level 1.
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

// --level names a level index (as "Activity" holds it), not a page: a level no page offers, or a
// locked one, is said and stops the run at once with exit code 1.
TEST(FlowPlaythrough, LevelOptionPicksAnOpenLevelAndRefusesALockedOneOrOneNoPageOffers) {
  struct Case {
    int unlocked, level, exitCode;
    std::vector<std::string> says;
  };
  // The first row is refused by the lock: level 2 is two pages on, but only level 0 is open. The
  // second has 6 unlocked, so only the missing page can refuse it. Both stop well before their 17
  // seconds: 844 frames at 60 a second are 14.067 s.
  const Case cases[] = {
      {0, 2, 1,
       {"Autopilot presses the next page", "Autopilot presses the next page",
        "[   14.067] Autopilot: level 2 is locked; stopping", "[   14.067] Stopped after 844 frames"}},
      {6, 6, 1,
       {"Scene loaded: Level_Selection",
        "[   10.600] Autopilot: no page offers level 6 (the pages offer levels 0, 1, 2 and 3); stopping",
        "[   10.600] Stopped after"}},
      {1, 1, 0, {"Autopilot presses the next page", "Autopilot presses level 1", "Scene loaded: Gameplay", "Activity = 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("--level " + std::to_string(c.level) + " with UnLocked_Activity " + std::to_string(c.unlocked));
    TempDir data;
    // The store object is a temporary that ends with this statement, before the run opens the same
    // file.
    engine::SqlitePreferenceStore(data.Path() / engine::SqlitePreferenceStore::kFileName).SetInt("UnLocked_Activity", c.unlocked);
    const std::string transcript = PlayFromTheSplash(data.Path().string(), 17, c.level, c.exitCode);
    ExpectInOrder(transcript, c.says);
    if (c.exitCode != 0) {
      EXPECT_EQ(transcript.find("Scene loaded: Gameplay"), std::string::npos) << transcript;
    }
  }
}

}  // namespace
