/*
 * Checks input scripts from their text form to their effect in a running world. Parse turns text
 * into steps or throws a ContentError, and Format writes steps back as text. InputPlayer then
 * feeds steps to a world, where the fixture notes per frame what the game reads. The last test
 * closes the loop: it records a run, formats and parses the recording, plays it in a new world and
 * expects the same frames.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentNode.h"
#include "engine/input/Input.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/systems/StandardSystems.h"
#include "engine/inputscript/InputPlayer.h"
#include "engine/inputscript/InputRecorder.h"
#include "engine/inputscript/InputScript.h"
#include "engine/inputscript/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "support/WorldFixture.h"

namespace {

using engine::InputScript;
using engine::InputStep;

// Each problem is matched as a part of the message, so a case may leave out the end, as the one
// with value 10 does. The line number is that of the faulty step, not of the list's start. The
// value 1e39 is beyond the range of a float, yet must be refused with the text as written.
TEST(InputScript, BadStepsAreRefusedWithFileLineAndWhat) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"- {press: Jump}", "in.yaml:1: a step needs 'at'"},
      {"- {at: 1}", "in.yaml:1: a step needs one of axis, press, hold, click"},
      {"- {at: 1, press: Jump}\n- {at: soon, press: Jump}", "in.yaml:2: 'at' must be a number, found 'soon'"},
      {"- {at: -1, press: Jump}", "in.yaml:1: 'at' must not be negative"},
      {"- {at: 1, press: Jump, click: A}", "in.yaml:1: a step has one of axis, press, hold, click; found both 'press' and 'click'"},
      {"- {at: 1, axis: Vertical}", "in.yaml:1: a step needs 'value'"},
      {"- {at: 1, hold: Run}", "in.yaml:1: a step needs 'for'"},
      {"- {at: 1, axis: Vertical, value: 1e39}", "in.yaml:1: 'value' of an axis must be from -1 to 1, found '1e39'"},
      {"- {at: 1, axis: Vertical, value: -1.5}", "in.yaml:1: 'value' of an axis must be from -1 to 1, found '-1.5'"},
      {"- {at: 1, axis: Vertical, value: 1}\n- {at: 2, axis: Horizontal, value: 10}", "in.yaml:2: 'value' of an axis must be from -1 to 1"},
      {"- {at: 1, hold: Run, for: -2}", "in.yaml:1: 'for' must not be negative"},
      {"- {at: 1, press: Jump, for: 2}", "in.yaml:1: 'for' does not go with 'press'"},
      {"- {at: 1, presss: Jump}", "in.yaml:1: unknown key 'presss' in a step"},
      {"- {at: 1, press: [a]}", "in.yaml:1: 'press' needs a name"},
      {"at: 1", "in.yaml:1: an input file is a list of steps"},
      {"- 3", "in.yaml:1: a step must be a map"},
  };
  for (const auto& c : cases) {
    try {
      InputScript::Parse(c.text, "in.yaml");
      // Reached when Parse did not throw. The failure is recorded without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << c.text << "\n" << e.what();
    }
  }
}

TEST(InputScript, WritingAndReadingBackGivesTheSameSteps) {
  // The times are not in ascending order, and the comparison by index below requires that order to
  // survive. 7/60 and 1/3 have no finite decimal form, so they show whether enough digits are
  // written.
  const std::vector<InputStep> steps{
      {InputStep::Kind::Axis, 1.0 / 60.0 * 7, "Vertical", 0.3f, 0.0},
      {InputStep::Kind::Press, 3.0, "Jump", 0.0f, 0.0},
      {InputStep::Kind::Hold, 0.1, "Run", 0.0f, 1.0 / 3.0},
      {InputStep::Kind::Click, 6.0, "HUD/Controls/Action Button: the {big} one", 0.0f, 0.0},
      // Line breaks and other control characters, which a plain scalar would fold or lose.
      {InputStep::Kind::Click, 7.0, "HUD/Two\nLines\n\n\tand\x01 a \"quote\"\x7f", 0.0f, 0.0},
  };
  const std::string text = InputScript::Format(steps);
  // The double needs 17 digits to come back unchanged, while the float 0.3f must be written as 0.3
  // and not with the digits it gains when widened to double.
  EXPECT_NE(text.find("- {at: 0.11666666666666667, axis: Vertical, value: 0.3}\n"), std::string::npos) << text;
  const std::vector<InputStep> read = InputScript::Parse(text, "rec.yaml");
  // Stops the test on a mismatch, since the loop below indexes both lists by the same i.
  ASSERT_EQ(read.size(), steps.size()) << text;
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(read[i].kind, steps[i].kind);
    EXPECT_EQ(read[i].at, steps[i].at) << "times round-trip exactly";
    EXPECT_EQ(read[i].name, steps[i].name);
    EXPECT_EQ(read[i].value, steps[i].value);
    EXPECT_EQ(read[i].seconds, steps[i].seconds);
  }
  EXPECT_TRUE(InputScript::Parse(InputScript::Format({}), "empty.yaml").empty());
}

// Two buttons are called Go, and each writes its own word into Label, so Label's text tells which
// one took a click: "go" for the root, "locked" for the one whose group blocks raycasts, "idle"
// for neither.
constexpr std::string_view kScene = R"(objects:
  - name: Dispatcher
    components: [EventSystem: {}]
  - name: Go
    components:
      - Button:
          onClick: [{target: Label, call: Text.SetText, arg: go}]
  - name: Locked
    components: [CanvasGroup: {blocksRaycasts: false}]
    children:
      - name: Go
        components:
          - Button:
              onClick: [{target: Label, call: Text.SetText, arg: locked}]
  - name: Label
    components: [Text: {text: idle}]
)";

// Deliberately out of time order: the step at 0.02 s stands third but must act before the two
// above it. The hold ends at 0.1 + 0.05 = 0.15 s, the same moment as the first click.
constexpr std::string_view kSteps = R"(
- {at: 0.05, press: Jump}
- {at: 0.1, hold: Run, for: 0.05}
- {at: 0.02, axis: Vertical, value: 1}
- {at: 0.12, axis: Vertical, value: -0.5}
- {at: 0.15, click: Locked/Go}
- {at: 0.2, click: Go}
)";

class InputPlayerTest : public testing_support::WorldFixture {
 protected:
  InputPlayerTest() { engine::AddStandardSystems(World()); }
  // Plays `steps` for 16 frames (recording them when asked) and returns what the game read in each.
  std::vector<std::string> Play(std::vector<InputStep> steps, engine::InputRecorder* recorder = nullptr) {
    // The player is in place before the scene is loaded and the first frame runs, so steps due on
    // the first frames are not missed. Sixteen frames reach about 0.267 s, past the last step at
    // 0.2 s.
    World().AddSystem<engine::InputPlayer>(World(), std::move(steps), recorder);
    LoadScene("Input", kScene);
    std::vector<std::string> frames;
    for (int i = 0; i < 16; ++i) {
      Frames(1);
      const engine::Input& input = World().GetInput();
      // One string holds all that is compared for a frame, such as "3 jump-down v=1.000000 idle".
      // With the frame count in it, input that arrives a frame late makes the strings differ.
      frames.push_back(std::to_string(Time().FrameCount()) + (input.GetButtonDown("Jump") ? " jump-down" : "") +
                       (input.GetButtonUp("Jump") ? " jump-up" : "") + (input.GetButton("Run") ? " run" : "") +
                       " v=" + std::to_string(input.GetAxis("Vertical")) + " " +
                       Object("Label").GetComponent<engine::Text>()->GetText());
    }
    return frames;
  }
};

TEST_F(InputPlayerTest, StepsReachTheGameInGameTimeAndClicksHonourBlockingGroups) {
  const std::vector<std::string> frames = Play(InputScript::Parse(kSteps, "steps.yaml"));
  // Frames are 1/60 s: 0.05 s is frame 3, 0.1 s frame 6, 0.12 s frame 8, 0.15 s frame 9, 0.2 s frame 12.
  EXPECT_EQ(frames[0], "1 v=0.000000 idle");
  // Index i holds frame i + 1. Frame 1 ends at 0.0167 s, short of 0.02 s, so the axis first moves
  // on frame 2.
  EXPECT_EQ(frames[1], "2 v=1.000000 idle");
  EXPECT_EQ(frames[2], "3 jump-down v=1.000000 idle");
  EXPECT_EQ(frames[3], "4 jump-up v=1.000000 idle");
  EXPECT_EQ(frames[5], "6 run v=1.000000 idle");
  EXPECT_EQ(frames[8], "9 v=-0.500000 idle") << "the run was released at 0.15 s; the locked button took no click";
  // A blocked click leaves Label unchanged, just as a click never made would; the warning proves
  // that it was tried.
  EXPECT_TRUE(log_.Contains("Scripted click on 'Locked/Go': nothing took the click (inactive, or a canvas group blocks it)",
                            engine::LogLevel::Warning));
  EXPECT_EQ(frames[11], "12 v=-0.500000 go");
}

// The recording gives each step its frame's time to 1e-4 s, as the trace does; where frames are
// closer than the replay's tolerance (a game paused to a thousandth of its speed), more decimals
// single the frame out. Either way the replay reads the same input in the same frames.
TEST_F(InputPlayerTest, ARecordingWritesTimesToTheFrameAndPlaysBackToTheSameFrames) {
  // At a time scale of 0.001 a frame lasts about 0.0000167 s, so some six frames fit into 0.0001 s
  // and four decimals could not tell them apart.
  const struct {
    float timeScale;
    const char* recording;  // empty: not compared
  } cases[] = {
      {1.0f, "- {at: 0.0333, axis: Vertical, value: 1}\n"
             "- {at: 0.05, press: Jump}\n"
             "- {at: 0.1, hold: Run, for: 0.05}\n"
             "- {at: 0.1333, axis: Vertical, value: -0.5}\n"
             "- {at: 0.15, click: Locked/Go}\n"
             "- {at: 0.2, click: Go}\n"},
      {0.001f, ""},
  };
  for (const auto& c : cases) {
    // Replaces the world the fixture or the previous case set up, so the standard systems and the
    // time scale have to be set again.
    NewWorld(Options());
    engine::AddStandardSystems(World());
    Time().SetTimeScale(c.timeScale);
    engine::InputRecorder& recorder = World().AddSystem<engine::InputRecorder>(World());
    // By frame, so that the steps come at the same frames at either speed: the clicks' times
    // (frames 9 and 12 at full speed) are scaled along.
    using Moment = engine::ScriptedInput::Moment;
    // The second hold starts on frame 8, where the first ends, so the axis goes straight from 1 to
    // -0.5 and the recording has no step back to 0 between them.
    World().GetInput().AddSource(std::make_unique<engine::ScriptedInput>())
        .HoldAxis("Vertical", 1.0f, Moment::Frame(2), Moment::Frame(8))
        .HoldAxis("Vertical", -0.5f, Moment::Frame(8), Moment::Never())
        .Tap(Moment::Frame(3), "Jump")
        .HoldButton("Run", Moment::Frame(6), Moment::Frame(9));
    // Game seconds per frame. The clicks are set half a frame early, at 8.5 and 11.5 frames, so
    // rounding cannot shift them off frames 9 and 12. The recording then gives the frame's own
    // time, 0.15 s, and not the 0.1417 s asked for.
    const double frame = c.timeScale / 60.0;
    const std::vector<std::string> original =
        Play({{InputStep::Kind::Click, 8.5 * frame, "Locked/Go", 0.0f, 0.0}, {InputStep::Kind::Click, 11.5 * frame, "Go", 0.0f, 0.0}},
             &recorder);
    // Turned into text while the recorder's world still exists; NewWorld below replaces it.
    const std::string recording = InputScript::Format(recorder.Steps());
    if (*c.recording) {
      EXPECT_EQ(recording, c.recording);
    }

    NewWorld(Options());
    engine::AddStandardSystems(World());
    Time().SetTimeScale(c.timeScale);
    // This world has no ScriptedInput added, so the axis, jump and run must all come from the
    // recorded text. All 16 frame strings have to match, including the click that was blocked.
    EXPECT_EQ(Play(InputScript::Parse(recording, "recording.yaml")), original) << "time scale " << c.timeScale << "\n" << recording;
  }
}

}  // namespace
