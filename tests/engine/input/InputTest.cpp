/*
 * Drives Input frame by frame with a ScriptedInput as its source and checks what the game would
 * read: button edges, held state and axis values. A test adds a source, calls BeginFrame with the
 * frame number and game time, and then reads the state, so readings belong to the latest
 * BeginFrame. Input owns the source, while the reference AddSource returns lets a test go on
 * scripting it. The randomised axis test compares the script with a plain search over the same
 * holds.
 */
#include "engine/input/Input.h"

#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "engine/inputscript/ScriptedInput.h"

namespace engine {
namespace {

using Moment = ScriptedInput::Moment;

// One letter per frame for a button: '.' up, 'D' went down this frame, 'h' held, 'U' went up
// this frame.
char ButtonLetter(const Input& input, std::string_view name) {
  const bool held = input.GetButton(name);
  const bool down = input.GetButtonDown(name);
  const bool up = input.GetButtonUp(name);
  // An edge has to agree with the held state: a press reads as held, a release as not held, and
  // the two never share a frame. A '?' matches no expected string, so a contradiction fails the
  // test instead of passing for a valid letter.
  if (down) return held && !up ? 'D' : '?';
  if (up) return !held ? 'U' : '?';
  return held ? 'h' : '.';
}

// Runs frames 1..n at 50 frames per second and spells out the button, frame by frame.
std::string Spell(const std::function<void(ScriptedInput&)>& script, std::string_view button,
                  int frames) {
  Input input;
  script(input.AddSource(std::make_unique<ScriptedInput>()));
  std::string letters;
  double time = 0.0;
  for (int frame = 1; frame <= frames; ++frame) {
    // The step is a float widened to double, so the sum stays slightly below the decimal time:
    // after five frames it is about 0.0999999978, not 0.1. A moment given in seconds has to
    // tolerate that gap to land on frame 5.
    time += 0.02f;
    input.BeginFrame(frame, time);
    letters += ButtonLetter(input, button);
  }
  return letters;
}

// A press and its release take two frames even when both are scripted for the same one, since an
// edge must be visible for a frame. Later events of that button queue behind: two taps at frame 2
// give D on 2, U on 3, D on 4 and U on 5.
TEST(Input, ButtonEdgesLastExactlyOneFrame) {
  struct Case {
    const char* name;
    std::function<void(ScriptedInput&)> script;
    const char* expected;  // frames 1..8
  };
  const Case cases[] = {
      {"nothing", [](ScriptedInput&) {}, "........"},
      {"hold frames 2 to 5",
       [](ScriptedInput& s) { s.HoldButton("Jump", Moment::Frame(2), Moment::Frame(5)); },
       ".DhhU..."},
      {"press and release within one frame",
       [](ScriptedInput& s) { s.Tap(Moment::Frame(3), "Jump"); }, "..DU...."},
      {"two taps within one frame are two presses",
       [](ScriptedInput& s) { s.Tap(Moment::Frame(2), "Jump").Tap(Moment::Frame(2), "Jump"); },
       ".DUDU..."},
      {"a tap queued behind a release",
       [](ScriptedInput& s) {
         // The release takes frame 3, so the tap due on that frame starts on 4 and ends on 5.
         s.Press(Moment::Frame(1), "Jump").Release(Moment::Frame(3), "Jump").Tap(Moment::Frame(3),
                                                                               "Jump");
       },
       "DhUDU..."},
      {"pressing a held button changes nothing",
       [](ScriptedInput& s) {
         // The second press falls on frame 3, which must read 'h' and not a new 'D'.
         s.Press(Moment::Frame(2), "Jump")
             .Press(Moment::Frame(3), "Jump")
             .Release(Moment::Frame(4), "Jump");
       },
       ".DhU...."},
      {"releasing a free button changes nothing",
       [](ScriptedInput& s) { s.Release(Moment::Frame(2), "Jump").Tap(Moment::Frame(4), "Jump"); },
       "...DU..."},
      {"seconds: 0.1 s is frame 5 even though 5 x 0.02f falls short of it",
       [](ScriptedInput& s) { s.Tap(Moment::Seconds(0.1), "Jump"); }, "....DU.."},
      {"other buttons do not disturb this one",
       [](ScriptedInput& s) {
         // Both buttons go down on frame 2. If they shared one queue, Run's tap would push Jump's
         // press to a later frame.
         s.Tap(Moment::Frame(2), "Run").HoldButton("Jump", Moment::Frame(2), Moment::Frame(3));
       },
       ".DU....."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Spell(c.script, "Jump", 8), c.expected) << c.name;
  }
}

TEST(Input, TheBackKeyIsReleasedOnItsOwnFrame) {
  Input input;
  input.AddSource(std::make_unique<ScriptedInput>())
      .HoldButton(std::string(Input::kBackKey), Moment::Frame(1), Moment::Frame(3));
  std::string seen;
  for (int frame = 1; frame <= 4; ++frame) {
    input.BeginFrame(frame, frame * 0.02);
    // Just the edges are asked for, so frame 2, where the key is still held, spells '.' like the
    // free frame 4.
    seen += input.GetBackKeyDown() ? 'D' : input.GetBackKeyUp() ? 'U' : '.';
  }
  EXPECT_EQ(seen, "D.U.");
}

TEST(Input, AxesFollowTheirHolds) {
  Input input;
  auto& script = input.AddSource(std::make_unique<ScriptedInput>());
  // A hold includes its start and excludes its end: 2 to 6 covers frames 2 through 5. The inner
  // hold covers frame 4 alone, after which the outer value 1 shows again on frame 5. The vertical
  // hold starts at 0.06 s, which is frame 3.
  script.HoldAxis("Horizontal", 1.0f, Moment::Frame(2), Moment::Frame(6))
      .HoldAxis("Horizontal", -0.5f, Moment::Frame(4), Moment::Frame(5))  // later hold wins
      .HoldAxis("Vertical", 0.25f, Moment::Seconds(0.06), Moment::Never());
  const float horizontal[] = {0, 1, 1, -0.5f, 1, 0, 0};
  const float vertical[] = {0, 0, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
  for (int frame = 1; frame <= 7; ++frame) {
    input.BeginFrame(frame, frame * 0.02);
    EXPECT_EQ(input.GetAxis("Horizontal"), horizontal[frame - 1]) << "frame " << frame;
    EXPECT_EQ(input.GetAxis("Vertical"), vertical[frame - 1]) << "frame " << frame;
  }
  EXPECT_FALSE(script.Finished());  // the vertical hold never ends
}

// A source that sets an axis once and then stays quiet, like a stick left where it was.
class StickSource final : public InputSource {
 public:
  // Sends a single event on frame 1. The value read on later frames is therefore what Input itself
  // keeps.
  void Poll(int64_t frame, double, std::vector<Event>& events) override {
    if (frame == 1) events.push_back({Event::Kind::SetAxis, "Mouse X", 0.75f});
  }
};

TEST(Input, AScriptLeavesOtherSourcesAxesAloneOutsideItsHolds) {
  Input input;
  input.AddSource(std::make_unique<StickSource>());
  // On frame 4 the axis reads 0 and not 0.75, because the stick does not send its value again.
  input.AddSource(std::make_unique<ScriptedInput>())
      .HoldAxis("Mouse X", -1.0f, Moment::Frame(3), Moment::Frame(4));
  std::vector<float> seen;
  for (int frame = 1; frame <= 5; ++frame) {
    input.BeginFrame(frame, frame * 0.02);
    seen.push_back(input.GetAxis("Mouse X"));
  }
  // After its hold the script reports its own return to 0, as a released stick would.
  EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.75f, -1.0f, 0.0f, 0.0f}));
}

TEST(Input, UnknownNamesReadAsNothing) {
  Input input;
  // The tap makes "Jump" go down on the very frame that is read, so a lookup ignoring case would
  // find "jump" pressed and fail.
  input.AddSource(std::make_unique<ScriptedInput>()).Tap(Moment::Frame(1), "Jump");
  input.BeginFrame(1, 0.02);
  EXPECT_EQ(input.GetAxis("Nope"), 0.0f);
  EXPECT_FALSE(input.GetButton("Nope"));
  EXPECT_FALSE(input.GetButtonDown("jump"));  // names are case-sensitive
  EXPECT_FALSE(input.GetButtonUp("Nope"));
  EXPECT_FALSE(input.GetBackKeyDown());
}

// The script walks each axis's holds with cursors rather than scanning them all each frame; it
// must read what a full scan reads: the latest-added hold covering the moment, whatever the
// order the holds were added in, frame and time starts mixed, holds added while it runs.
TEST(Input, AxisHoldsReadTheLatestAddedCoveringHoldAsAFullScanWould) {
  struct Hold {
    std::string axis;
    float value;
    Moment from, to;
  };
  // The fixed seed repeats the same holds on each run, and taking remainders instead of using a
  // standard distribution keeps them the same across libraries.
  std::mt19937 random(11);
  const auto moment = [&](int frameLimit) {
    const int frame = static_cast<int>(random() % frameLimit) + 1;
    switch (random() % 4) {
      // Half a frame early, so the moment falls between two frames: for frame 5 it is 0.09 s,
      // first reached at 0.10 s. The default case below lies right on the frame's time.
      case 0: return Moment::Seconds(frame * 0.02 - 0.01);
      case 1: return Moment::Frame(frame);
      case 2: return Moment::Never();
      default: return Moment::Seconds(frame * 0.02);
    }
  };
  std::vector<Hold> holds;
  Input input;
  auto& script = input.AddSource(std::make_unique<ScriptedInput>());
  const auto add = [&](int count) {
    for (int i = 0; i < count; ++i) {
      // The remainder is unsigned, so it is cast to int before 10 is subtracted; otherwise 3 - 10
      // would wrap. Values run from -1 to 1 in steps of 0.1. The braces also fix the order of the
      // random calls, left to right. An end may precede its start, which makes a hold that covers
      // nothing.
      Hold h{random() % 2 ? "Horizontal" : "Vertical", static_cast<float>(static_cast<int>(random() % 21) - 10) / 10.0f,
             moment(60), moment(80)};
      script.HoldAxis(h.axis, h.value, h.from, h.to);
      holds.push_back(h);
    }
  };
  const auto scanned = [&](const std::string& axis, int64_t frame, double time) {
    // Walks backwards so that the first covering hold is the latest added; with none, the axis
    // rests at 0.
    for (auto it = holds.rbegin(); it != holds.rend(); ++it) {
      if (it->axis == axis && it->from.Reached(frame, time) && !it->to.Reached(frame, time)) return it->value;
    }
    return 0.0f;
  };
  add(150);
  for (int frame = 1; frame <= 90; ++frame) {
    // Some of these starts already lie in the past, and such holds must count from this frame on.
    if (frame == 30) add(50);  // added while the script runs
    const double time = frame * 0.02;
    input.BeginFrame(frame, time);
    for (const char* axis : {"Horizontal", "Vertical"}) {
      ASSERT_EQ(input.GetAxis(axis), scanned(axis, frame, time)) << axis << " at frame " << frame;
    }
  }
}

TEST(Input, AScriptIsFinishedOnceEverythingHasRun) {
  Input input;
  auto& script = input.AddSource(std::make_unique<ScriptedInput>());
  // The tap's release and the axis's return to 0 both come on frame 3, so the script still has
  // work after frame 2 and is finished from 3 on.
  script.Tap(Moment::Frame(2), "Jump").HoldAxis("Vertical", 1.0f, Moment::Frame(1),
                                                 Moment::Frame(3));
  std::string finished;
  for (int frame = 1; frame <= 4; ++frame) {
    input.BeginFrame(frame, frame * 0.02);
    finished += script.Finished() ? 'F' : '.';
  }
  EXPECT_EQ(finished, "..FF");
}

}  // namespace
}  // namespace engine
