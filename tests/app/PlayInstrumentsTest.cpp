/*
 * Runs the `play` command in-process on a private copy of the content and checks what it prints
 * and traces. Each test builds its options, usually with an input script written to a temporary
 * folder, and the local helper runs them on an empty data folder and returns exit code, transcript
 * and trace as text. Most checks search that text for exact fragments, so the order of keys and
 * the number format in the trace matter. The replay tests compare whole runs, which works only if
 * the runs share no stored state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/PlayCommand.h"
#include "support/WorldFixture.h"
#include "CapturedOutput.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// Returns the bytes as they are on disk. A file that cannot be opened gives an empty string, so a
// missing trace shows up as a failed search in the tests.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One `play` run from a fresh install: its transcript and its trace.
struct PlayRun {
  int code = -1;
  std::string transcript;
  std::string trace;
};

// Takes the options by value, so a test can pass the same ones twice. Each call has its own data
// folder; with a shared one, an "Activity" stored by the first run would still be there for the
// second.
PlayRun Play(app::PlayOptions options) {
  TempDir data;
  options.dataDir = data.Path().string();
  options.traceFile = (data.Path() / "trace.jsonl").string();
  PlayRun run;
  run.transcript = testing_support::Captured([&](std::FILE* out) { return app::Play(options, out); }, run.code);
  // Read into memory while `data` is in scope, since the trace lies inside that temporary folder.
  run.trace = ReadAll(options.traceFile);
  return run;
}

// The transcript without what only the autopilot prints (its own lines, "autopilot on").
std::string WithoutAutopilot(const std::string& transcript) {
  std::istringstream in(transcript);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.find("] Autopilot ") != std::string::npos) continue;
    // Cuts from the marker to the end of the line, so "X, autopilot on" becomes "X" and the rest
    // of the line still takes part in the comparison.
    if (const size_t on = line.find(", autopilot on"); on != std::string::npos) line.erase(on);
    kept += line + "\n";
  }
  return kept;
}

// The shipped content, with an input dispatcher in the gameplay scene so that clicks land.
class PlayInstrumentsTest : public testing::Test {
 protected:
  PlayInstrumentsTest() {
    // The path is relative, so the tests must start in the folder that holds `content`. The
    // fixture is built anew for each test, and the change below touches only the copy.
    std::filesystem::copy("content", content_.Path(), std::filesystem::copy_options::recursive);
    // Appending relies on the scene ending in its object list, indented by two spaces. The
    // temporary stream closes at the end of the statement, so the text is on disk before a run
    // loads it.
    std::ofstream(content_.Path() / "scenes" / "Gameplay.yaml", std::ios::app)
        << "\n  - name: Dispatcher\n    components: [EventSystem: {}]\n";
  }
  app::PlayOptions Options(double seconds) const {
    app::PlayOptions options;
    options.scene = "Gameplay";
    options.seconds = seconds;
    options.contentDir = content_.Path().string();
    return options;
  }
  // Every call in a test writes the same file, so a second call replaces the first script. The
  // bad-input test expects the name `input.yaml` in its error message.
  std::string InputFile(std::string_view text) {
    const auto path = files_.Path() / "input.yaml";
    WriteFile(path, text);
    return path.string();
  }

  TempDir content_;
  TempDir files_;
};

TEST_F(PlayInstrumentsTest, AnInputFileReplayedTwiceGivesTheSameTranscriptAndTrace) {
  app::PlayOptions options = Options(7);
  // Level 0 completes at 4 s; Next loads level 1, whose action button completes it.
  options.inputFile = InputFile(R"(
- {at: 0.5, axis: Vertical, value: 1}
- {at: 4.5, click: HUD/MissionComplete/Next}
- {at: 6.5, click: HUD/Controls/ActionButton}
)");
  const PlayRun first = Play(options);
  const PlayRun second = Play(options);
  ASSERT_EQ(first.code, 0) << first.transcript;
  EXPECT_NE(first.transcript.find("Ward Round Activity Start"), std::string::npos) << first.transcript;
  EXPECT_NE(first.trace.find(R"("event":"activity_complete","activity":"Activities/Ward Round:Activity")"), std::string::npos)
      << first.trace;
  EXPECT_NE(first.trace.find(R"("event":"preference","key":"Activity","value":1)"), std::string::npos) << first.trace;
  // 7 s at 60 frames a second is frame 420.
  EXPECT_NE(first.transcript.find("Stop account at 7.000 s (frame 420):\n  activity: Activities/Ward Round (Activity = 1)\n"),
            std::string::npos)
      << "the transcript ends with the account\n" << first.transcript;
  EXPECT_EQ(first.transcript, second.transcript);
  EXPECT_EQ(first.trace, second.trace);
}

TEST_F(PlayInstrumentsTest, ARecordedAutopilotRunReplaysFromItsRecordingExactly) {
  app::PlayOptions recorded = Options(9);
  recorded.autopilot = true;
  // Kept in the fixture's folder because the replay needs it after the first run's data folder has
  // gone out of scope.
  recorded.recordFile = (files_.Path() / "recording.yaml").string();
  const PlayRun original = Play(recorded);
  ASSERT_EQ(original.code, 0) << original.transcript;
  const std::string recording = ReadAll(recorded.recordFile);
  EXPECT_NE(recording.find("click: HUD/Controls/ActionButton}"), std::string::npos) << recording;

  app::PlayOptions replayed = Options(9);
  replayed.inputFile = recorded.recordFile;
  const PlayRun replay = Play(replayed);
  // Two empty traces would also be equal, so this first shows that the run traced something.
  EXPECT_NE(original.trace.find("Activities/Ward Round:Activity"), std::string::npos) << original.trace;
  EXPECT_EQ(WithoutAutopilot(replay.transcript), WithoutAutopilot(original.transcript));
  // Compared unfiltered, unlike the transcripts: the trace must not depend on who gave the input.
  EXPECT_EQ(replay.trace, original.trace);
}

TEST_F(PlayInstrumentsTest, ABadInputFileIsRefusedBeforeTheRunWithFileAndLine) {
  app::PlayOptions options = Options(1);
  options.inputFile = InputFile("- {at: 1, press: Jump}\n- {at: 2, pres: Jump}\n");
  testing::internal::CaptureStderr();
  const PlayRun run = Play(options);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(errors.find("input.yaml:2: unknown key 'pres' in a step"), std::string::npos) << errors;
}

TEST_F(PlayInstrumentsTest, WatchingWithoutATraceFileWritesSamplesToTheTranscript) {
  app::PlayOptions options = Options(1);
  options.watch = {"Player"};
  options.watchEvery = 30;
  // Calls the command directly because the helper above always sets a trace file.
  TempDir data;
  options.dataDir = data.Path().string();
  int code = -1;
  const std::string transcript =
      testing_support::Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  ASSERT_EQ(code, 0);
  // The doctor stands at the reception's start (its height is the floor's, to Bullet's margin),
  // idle and grounded.
  const size_t sample = transcript.find(R"({"t":0.5,"frame":30,"object":"Player","position":[0.0,0.0)");
  ASSERT_NE(sample, std::string::npos) << transcript;
  // Limits the next checks to this one sample, so a later one cannot satisfy them.
  const std::string line = transcript.substr(sample, transcript.find('\n', sample) - sample);
  EXPECT_NE(line.find(R"(-10.0],"rotation":[0.0,0.0,0.0],"active":true,"Animator.state":"Idle")"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("CharacterController.grounded":true,"CharacterController.forward":0.0)"), std::string::npos) << line;
  EXPECT_EQ(transcript.find(R"("event")"), std::string::npos) << "events need --trace";
}

// "Nurse" is both the handover's placeholder in "Gameplay" (switched off) and the walking nurse
// of the added "Hospital"; a scene prefix picks one, and a bare name says it is ambiguous.
TEST_F(PlayInstrumentsTest, WatchAndClickPathsTakeASceneAndABareNameSeveralObjectsHaveIsAWarning) {
  app::PlayOptions options = Options(1);
  options.watch = {"Nurse", "Hospital:Nurse", "hospital:Nurse/Agent"};
  options.watchEvery = 30;
  options.inputFile = InputFile(R"(
- {at: 0.8, click: Skip}
- {at: 1, click: "Gameplay:HUD/Controls/PauseButton"}
)");
  const PlayRun run = Play(options);
  ASSERT_EQ(run.code, 0) << run.transcript;
  const std::string note =
      "2 objects have that name (Gameplay:Activities/Handover/Nurse, Hospital:Nurse); the first is taken, name one as SCENE:PATH";
  const std::string watchWarning = R"("event":"warning","message":"Watch 'Nurse': )" + note + "\"";
  const size_t warned = run.trace.find(watchWarning);
  ASSERT_NE(warned, std::string::npos) << run.trace;
  // Samples come every 30 frames, so the name is watched more than once in this run of 60.
  EXPECT_EQ(run.trace.find(watchWarning, warned + 1), std::string::npos) << "said once, not every sample";
  EXPECT_NE(run.trace.find(R"("frame":60,"object":"Nurse","position":[0.8,0.0,14.5],"rotation":[0.0,180.0,0.0],"active":false})"),
            std::string::npos) << run.trace;
  EXPECT_NE(run.trace.find(R"("frame":60,"object":"Hospital:Nurse","position":)"), std::string::npos) << run.trace;
  // The scene prefix matches whatever its case, and the sample repeats the path as the option
  // spelt it.
  EXPECT_NE(run.trace.find(R"("object":"hospital:Nurse/Agent","position":)"), std::string::npos) << run.trace;
  EXPECT_EQ(run.trace.find(R"("found":false)"), std::string::npos) << run.trace;
  EXPECT_NE(run.trace.find(R"("call":"UIManager.Pause")"), std::string::npos) << "the prefixed click landed\n" << run.trace;
  EXPECT_NE(run.transcript.find("Warning: Scripted click on 'Skip': 2 objects have that name (Gameplay:HUD/Pause/Skip, Gameplay:HUD/Skip)"),
            std::string::npos) << run.transcript;
}

}  // namespace
