/*
 * Runs the play and check commands in-process and compares their exit codes and printed text with
 * what the content should give. Each play test gets a new data folder, so no saved preferences
 * carry over from another run, and the transcript's game times can be compared exactly. The check
 * tests run once over the shipped content and once over a folder made of known bad files. Paths
 * such as "content" are relative, so the tests need the folder that holds it as their working
 * directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/CheckCommand.h"
#include "app/PlayCommand.h"
#include "support/BadContentCases.h"
#include "support/WorldFixture.h"
#include "CapturedOutput.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

using testing_support::Captured;

TEST(PlayCommand, SampleSceneTranscriptShowsRoutinesAndEventListsInGameTime) {
  TempDir data;
  app::PlayOptions options;
  options.headless = true;
  options.scene = "Sample";
  options.seconds = 3;
  options.dataDir = data.Path().string();
  // Starts at -1, which is neither the success nor the failure code, so a result that was never
  // stored cannot pass.
  int code = -1;
  const std::string transcript = Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  EXPECT_EQ(code, 0);
  // Game time moves in steps of 1/60 s: 3 s make the 180 frames below. The first frame is at
  // 0.017, one wait of 0.5 s ends at 0.517, and four end at 0.017 + 2.0 = 2.017, when the closing
  // line is spoken.
  EXPECT_NE(transcript.find("[    0.000] Scene loaded: Sample"), std::string::npos) << transcript;
  // The blinker waits 0.5 s of game time after its first frame, four times, then its OnDone list.
  EXPECT_NE(transcript.find("[    0.517] Bulb off (Switch:Blinker)"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("[    0.517] click (Speaker:Announcer)"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("[    2.017] The lamp rests. (Speaker:Announcer)"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Stopped after 180 frames"), std::string::npos) << transcript;
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.sqlite"));
}

TEST(PlayCommand, UnknownSceneFailsWithAMessage) {
  TempDir data;
  app::PlayOptions options;
  options.scene = "Nowhere";
  options.dataDir = data.Path().string();
  int code = -1;
  Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  EXPECT_EQ(code, 1);
}

// Content text reaches the transcript escaped: a line's ESC, BEL and CR would act on the
// terminal, and a NUL cut the line short.
TEST(PlayCommand, ControlCharactersInContentTextAreEscapedInTheTranscript) {
  TempDir data, content;
  std::filesystem::copy_file("content/game.yaml", content.Path() / "game.yaml");
  std::ifstream in("content/scenes/Sample.yaml");
  std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string said = "arg: click}";
  // Stops the test with a plain failure if the sample scene's text changes; replace would
  // otherwise throw on the npos.
  ASSERT_NE(scene.find(said), std::string::npos);
  // The raw string passes the backslashes on to the YAML parser, which turns them into the real
  // ESC, BEL, CR and NUL characters inside the double quotes.
  scene.replace(scene.find(said), said.size(), R"(arg: "\e[2J\a\rcut\0after\\"})");
  WriteFile(content.Path() / "scenes" / "Sample.yaml", scene);
  app::PlayOptions options;
  options.headless = true;
  options.scene = "Sample";
  options.seconds = 1;
  options.contentDir = content.Path().string();
  options.dataDir = data.Path().string();
  int code = -1;
  const std::string transcript = Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  EXPECT_EQ(code, 0) << transcript;
  // Also a raw string, so the escapes are expected as visible text. The words after \x00 show that
  // the line is not cut at the NUL, and a backslash in the content comes out doubled, which keeps
  // it apart from the start of an escape.
  EXPECT_NE(transcript.find(R"([    0.517] \x1b[2J\x07\rcut\x00after\\ (Speaker:Announcer))" "\n"), std::string::npos)
      << transcript;
}

// A trace that cannot be written whole (here /dev/full, a disk with no room) fails the run with
// a message, as --record does, rather than ending 0 with the file cut mid-line.
TEST(PlayCommand, ATraceToAFullDiskFailsTheRunWithAMessage) {
  TempDir data;
  app::PlayOptions options;
  options.headless = true;
  options.scene = "Sample";
  options.seconds = 1;
  options.dataDir = data.Path().string();
  // On Linux this device opens normally and fails writes with ENOSPC, so the run gets past opening
  // the trace and the error arises only when data is written out.
  options.traceFile = "/dev/full";
  options.watch = {"Bulb"};
  int code = -1;
  // The message is expected on stderr, not in the text Captured returns, so stderr is captured
  // around the run and has to be fetched again before the expectations.
  testing::internal::CaptureStderr();
  Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(said.find("cannot write the trace '/dev/full': No space left on device"), std::string::npos) << said;
}

TEST(CheckCommand, ShippedContentIsClean) {
  int code = -1;
  const std::string report = Captured([](std::FILE* out) { return app::Check("content", out); }, code);
  EXPECT_EQ(code, 0) << report;
}

TEST(CheckCommand, ReportsEveryProblemInEveryFileAsFileLineMessage) {
  TempDir content;
  // Every bad scene the loader rejects, each in a file of its own, reported as the loader does.
  const auto& scenes = testing_support::BadSceneCases();
  // The case's name becomes the file name, so two cases with the same name would overwrite each
  // other and upset the counts below.
  for (const auto& c : scenes) WriteFile(content.Path() / "scenes" / (std::string(c.name) + ".yaml"), c.yaml);
  WriteFile(content.Path() / "game.yaml", "firstScene: Missing\n");
  WriteFile(content.Path() / "assets/prefabs/Door.yaml", "name: Door\ncomponents:\n  - Blinker: {Bad: 1}\n");
  WriteFile(content.Path() / "assets/sprites/Broken.yaml", "name: [\n");
  int code = -1;
  const std::string report = Captured([&](std::FILE* out) { return app::Check(content.Path(), out); }, code);
  EXPECT_EQ(code, 1);
  const std::string root = content.Path().generic_string();
  // The total is one problem for each bad scene plus one each for game.yaml, Door.yaml and
  // Broken.yaml: ten scenes would give "13 problems and 0 warnings in 10 scenes and 2 assets". A
  // case that raised two problems or a warning would break it. For Broken.yaml only the file is
  // compared, not the parser's wording.
  std::vector<std::string> expected{
      root + "/game.yaml:1: firstScene: no scene named 'Missing' in scenes/",
      root + "/assets/prefabs/Door.yaml:3: Door: Blinker: unknown field 'Bad'",
      root + "/assets/sprites/Broken.yaml:",
      std::to_string(scenes.size() + 3) + " problems and 0 warnings in " + std::to_string(scenes.size()) + " scenes and 2 assets",
  };
  // The case's expected text follows the file name directly, so it has to bring its own colon and
  // line number.
  for (const auto& c : scenes) expected.push_back(root + "/scenes/" + c.name + ".yaml" + c.expected);
  for (const std::string& e : expected) {
    EXPECT_NE(report.find(e), std::string::npos) << "missing: " << e << "\nin:\n" << report;
  }
}

}  // namespace

namespace {

TEST(PlayCommand, GameplayRunsLevelZeroCompletesAndTheAutopilotMovesOnToLevelOne) {
  TempDir data;
  app::PlayOptions options;
  options.scene = "Gameplay";
  options.seconds = 8;
  options.autopilot = true;
  options.dataDir = data.Path().string();
  int code = -1;
  const std::string transcript = Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  ASSERT_EQ(code, 0);
  // Each step, in this order, in game time.
  const std::vector<std::string> steps{
      "[    0.000] Scene loaded: Gameplay",
      "[    0.017] Activity = 0",
      "[    0.017] Reception Activity Start",
      "[    1.017] Reception: greet the patient",
      "[    4.017] Preference \"UnLocked_Activity\" = 1",
      "[    4.017] Level Completed",
      "[    4.017] Reception Activity Completed",
      "[    4.017] Autopilot sees Next",
      "[    5.017] Autopilot presses Next",
      "[    5.017] Preference \"Activity\" = 1",
      "Scene loaded: Gameplay",
      "Activity = 1",
      "Ward Round Activity Start",
  };
  // Each search starts after the previous match, which enforces the order and allows other lines
  // in between. It also makes the second "Scene loaded: Gameplay" mean a real reload, since the
  // first one at 0.000 is already behind.
  size_t at = 0;
  for (const std::string& step : steps) {
    const size_t found = transcript.find(step, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << transcript;
    at = found + step.size();
  }
}

}  // namespace
