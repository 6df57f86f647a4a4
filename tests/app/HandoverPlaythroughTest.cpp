// Level 6, "Handover", played on autopilot end to end: the nurse's three lines, the patient's
// arrival (played through, then skipped), the doctor's answer, with the live camera and the
// player's control sampled every half second.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PlayCommand.h"
#include "support/WorldFixture.h"
#include "CapturedOutput.h"

namespace {

using testing_support::ExpectInOrder;
using testing_support::TempDir;

// Runs level 6 in a data directory of its own, gone when this returns, so the transcript is all
// that a test gets. `seconds` decides where in the level the run stops; without the autopilot
// nobody presses continue.
std::string PlayHandover(bool skipCutscenes, double seconds = 14, bool autopilot = true) {
  TempDir data;
  const std::string dir = data.Path().string();
  // Starting in the Gameplay scene passes over the level selection that would normally write
  // "Activity", so the level must be stored before the run.
  const char* const prefs[] = {"wardrounds", "prefs", "--data-dir", dir.c_str(), "set", "Activity", "6"};
  EXPECT_EQ(app::RunCommandLine(7, prefs), 0);
  app::PlayOptions options;
  options.scene = "Gameplay";
  options.seconds = seconds;
  options.autopilot = autopilot;
  options.skipCutscenes = skipCutscenes;
  options.dataDir = dir;
  options.watch = {"Camera Rig/Main Camera", "Player"};
  // Counted in frames: 30 at 60 a second is one sample every half second.
  options.watchEvery = 30;
  int code = -1;
  std::string transcript = testing_support::Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  EXPECT_EQ(code, 0);
  return transcript;
}


// The start of a sampled camera line, up to the opening quote of its value. Tests append an object
// path and the closing quote, so a path cannot match a longer one that begins the same way.
const std::string kLive = R"("CameraBrain.live":")";

TEST(HandoverPlaythrough, DialoguesCutsceneAndAnswerPlayThroughWithTheirCamerasAndControlComesBack) {
  const std::string transcript = PlayHandover(false);
  // Steps are searched one after another, so the control flag must be seen true, then false while
  // the nurse speaks, then true again in a later sample after the doctor's answer. Its key is
  // matched from the middle, without the part in front of CanControl.
  ExpectInOrder(transcript, {
                                "Handover Activity Start",
                                R"(CanControl":true)",
                                "Nurse: \"Good morning, doctor. The night was quiet.\"",
                                kLive + "Activities/Handover/Nurse Camera\"",
                                R"(CanControl":false)",
                                "Autopilot presses continue",
                                "Nurse: \"Bed two needs a new drip before breakfast.\"",
                                "Autopilot presses continue",
                                "Nurse: \"And a patient is on the way up from theatre.\"",
                                "Autopilot presses continue",
                                "Cutscene started: Activities/Handover/Arrival",
                                kLive + "Activities/Handover/Arrival/Cameras/Corridor\"",
                                kLive + "Activities/Handover/Arrival/Cameras/Close\"",
                                "Cutscene ended: Activities/Handover/Arrival",
                                kLive + "Activities/Handover/Doctor Camera\"",
                                "Doctor: \"Thank you. I will see to both.\"",
                                "Autopilot presses continue",
                                kLive + "Camera Rig/Free Look\"",
                                R"("position":[0.6,)",  // the doctor stands where the cutscene left him
                                R"("Animator.state":"Idle")",  // his own animator controller is back
                                R"(CanControl":true)",
                                "Handover Activity Completed",
                            });
  EXPECT_EQ(transcript.find("Cutscene skipped"), std::string::npos) << "no skip without --skip-cutscenes";
  EXPECT_EQ(transcript.find("Autopilot sees skip"), std::string::npos);
}

// Stopped while the arrival plays: the run ends with the stop account. Ending the world switches
// nothing off, so no cutscene ends (nor anything else happens) after it; and the cutscene having
// taken the player's animator controller, the movement controller's writes warn about nothing.
TEST(HandoverPlaythrough, StoppedMidCutsceneTheStopAccountIsTheLastWord) {
  // 8 seconds falls inside the arrival, which lasts 4 seconds and is then between 1 and 2 seconds
  // in.
  const std::string transcript = PlayHandover(false, 8);
  const size_t account = transcript.find("Stop account at 8.000 s");
  // An ASSERT, because the substr calls below would throw if the account were not found.
  ASSERT_NE(account, std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Cutscene started: Activities/Handover/Arrival"), std::string::npos);
  EXPECT_EQ(transcript.find("Cutscene ended"), std::string::npos) << transcript.substr(account);
  size_t line = transcript.find('\n', account);
  // Steps from newline to newline after the account's heading; each further line must start with
  // two spaces, as the account's entries do. The size check leaves out the final newline, which
  // has no line after it.
  for (; line != std::string::npos && line + 1 < transcript.size(); line = transcript.find('\n', line + 1)) {
    EXPECT_EQ(transcript.compare(line + 1, 2, "  "), 0) << "only the account's own lines follow it:\n" << transcript.substr(account);
  }
  EXPECT_EQ(transcript.find("Animator: no parameter"), std::string::npos);
}

// The level has to go on as if the arrival had been watched: the doctor still answers, the free
// camera returns and the player regains control.
TEST(HandoverPlaythrough, SkipCutscenesSkipsTheArrivalAndTheLevelStillCompletes) {
  const std::string transcript = PlayHandover(true);
  ExpectInOrder(transcript, {
                                "Nurse: \"And a patient is on the way up from theatre.\"",
                                "Cutscene started: Activities/Handover/Arrival",
                                "Autopilot presses skip",
                                "Cutscene skipped: Activities/Handover/Arrival",
                                "Cutscene ended: Activities/Handover/Arrival",
                                "Doctor: \"Thank you. I will see to both.\"",
                                kLive + "Camera Rig/Free Look\"",
                                R"(CanControl":true)",
                                "Handover Activity Completed",
                            });
  // The ordered search would overlook an end printed before the press, as it looks only past the
  // previous step. Comparing the first occurrences rules that out.
  EXPECT_LT(transcript.find("Autopilot presses skip"), transcript.find("Cutscene ended"));
}

TEST(HandoverPlaythrough, TheStopAccountShowsAnOpenConversationOrTheCutsceneInProgress) {
  // The nurse has three lines; with the first one typed out and nobody pressing continue, two are
  // left however long the run waits.
  const std::string waiting = PlayHandover(false, 4, false);  // nobody presses continue
  EXPECT_NE(waiting.find("  dialogue: Nurse, 2 lines left (typed)\n"), std::string::npos) << waiting;
  EXPECT_EQ(waiting.find("  cutscene:"), std::string::npos) << waiting;
  const std::string watching = PlayHandover(false, 8);
  // Only the whole second of the position is fixed, so small timing changes in the dialogue before
  // the cutscene do not break the test; the length is matched separately after it.
  const size_t cutscene = watching.find("  cutscene: Activities/Handover/Arrival at 1.");
  ASSERT_NE(cutscene, std::string::npos) << watching;
  EXPECT_NE(watching.find(" of 4.00 s\n", cutscene), std::string::npos) << watching;
  EXPECT_EQ(watching.find("  dialogue:"), std::string::npos) << watching;
}

}  // namespace
