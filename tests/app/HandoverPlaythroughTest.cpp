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

// Runs on a TempDir of its own, so the preferences of one call cannot reach the next. Play starts
// straight in Gameplay, without the level selection that would otherwise write the Activity
// preference, so the preference has to be set to 6 before Play is called. The default of 14
// seconds is enough for the whole level on autopilot; shorter times stop it partway.
std::string PlayHandover(bool skipCutscenes, double seconds = 14, bool autopilot = true) {
  TempDir data;
  const std::string dir = data.Path().string();
  // The array holds pointers into `dir`, so that string must outlive the call. Its seven entries,
  // program name included, are the count passed below.
  const char* const prefs[] = {"wardrounds", "prefs", "--data-dir", dir.c_str(), "set", "Activity", "6"};
  EXPECT_EQ(app::RunCommandLine(7, prefs), 0);
  app::PlayOptions options;
  options.scene = "Gameplay";
  options.seconds = seconds;
  options.autopilot = autopilot;
  options.skipCutscenes = skipCutscenes;
  options.dataDir = dir;
  options.watch = {"Camera Rig/Main Camera", "Player"};
  options.watchEvery = 30;
  int code = -1;
  std::string transcript = testing_support::Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  EXPECT_EQ(code, 0);
  return transcript;
}


// Opens the JSON value without closing it: each use appends a path and the closing quote. With
// "Camera Rig/Free Look\"" the search text is "CameraBrain.live":"Camera Rig/Free Look", so a
// longer path that merely starts the same way does not match.
const std::string kLive = R"("CameraBrain.live":")";

// The same text is expected several times, so the place in the list carries the meaning:
// CanControl is true before the nurse speaks, false during her first line and true again only
// after the doctor's answer.
TEST(HandoverPlaythrough, DialoguesCutsceneAndAnswerPlayThroughWithTheirCamerasAndControlComesBack) {
  const std::string transcript = PlayHandover(false);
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
  // The ordered list only proves that lines are present; a skip has to be ruled out separately.
  EXPECT_EQ(transcript.find("Cutscene skipped"), std::string::npos) << "no skip without --skip-cutscenes";
  EXPECT_EQ(transcript.find("Autopilot sees skip"), std::string::npos);
}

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
  // Compares the first occurrence of each text, so an end printed before the skip fails here even
  // if another one follows it. A missing skip fails too, as npos is the largest size_t.
  EXPECT_LT(transcript.find("Autopilot presses skip"), transcript.find("Cutscene ended"));
}

// Stops the level at two moments and reads the account printed at the end. After 4 seconds without
// autopilot the first of the nurse's three lines is still open, which leaves 2. After 8 seconds
// with autopilot the conversation is over and the arrival is running.
TEST(HandoverPlaythrough, TheStopAccountShowsAnOpenConversationOrTheCutsceneInProgress) {
  const std::string waiting = PlayHandover(false, 4, false);  // nobody presses continue
  EXPECT_NE(waiting.find("  dialogue: Nurse, 2 lines left (typed)\n"), std::string::npos) << waiting;
  EXPECT_EQ(waiting.find("  cutscene:"), std::string::npos) << waiting;
  const std::string watching = PlayHandover(false, 8);
  // Ends at the decimal point, so any time from 1.00 to 1.99 seconds into the cutscene matches.
  const size_t cutscene = watching.find("  cutscene: Activities/Handover/Arrival at 1.");
  ASSERT_NE(cutscene, std::string::npos) << watching;
  // Searches from the cutscene's own entry, so the length found cannot come from text printed
  // before it.
  EXPECT_NE(watching.find(" of 4.00 s\n", cutscene), std::string::npos) << watching;
  EXPECT_EQ(watching.find("  dialogue:"), std::string::npos) << watching;
}

}  // namespace
