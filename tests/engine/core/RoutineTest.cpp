/*
 * Starts coroutine routines on components and checks in which frame, and in which order, they
 * resume. A routine runs its first segment when started, then waits on time, a frame or a
 * condition, and each segment writes a mark into a steps list that the tests compare. Frames and
 * Seconds of the fixture advance the world, with 60 frames to a second, whereas the methods of the
 * same names on Runner build routines. Other tests cover what ends a routine early and Invoke,
 * which calls an operation by name after a delay.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneGraph.h"
#include "engine/scene/SceneManager.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;
using engine::WaitUntil;

// A component whose coroutines leave a trace in steps; StartRoutine ties them to its object's
// life.
struct Runner : engine::Component {
  std::vector<std::string> steps;

  // The tag is taken by value, so the coroutine holds its own copy; a reference to the caller's
  // temporary would dangle after the first wait. The end mark carries the frame number, as in
  // "zero:end@1".
  Routine Seconds(double s, std::string tag) {
    steps.push_back(tag + ":begin");
    co_await WaitForSeconds(s);
    steps.push_back(tag + ":end@" + std::to_string(Graph().GetTime().FrameCount()));
  }
  Routine Frames(int n, std::string tag) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      steps.push_back(tag + std::to_string(i));
    }
  }
  // Holds the flag by reference across suspensions, so the caller's variable must outlive the
  // routine.
  Routine Until(const bool& flag) {
    co_await WaitUntil([&flag] { return flag; });
    steps.push_back("until");
  }
};

class RoutineTest : public testing_support::WorldFixture {
 protected:
  // Set up after the base fixture has built the world, so Graph() is usable here. The runner
  // hasn't seen a frame when a test begins.
  Runner& runner = *Graph().CreateObject("Runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstSegmentRunsAtOnceAndZeroWaitResumesNextFrame) {
  runner.StartRoutine(runner.Seconds(0, "zero"));
  EXPECT_EQ(runner.steps, std::vector<std::string>{"zero:begin"});
  Frames(1);
  // A wait of 0 s still gives up the rest of the current step: the end mark appears in frame 1,
  // not at the start call.
  EXPECT_EQ(runner.steps.back(), "zero:end@1");
}

TEST_F(RoutineTest, WaitsCountScaledGameTime) {
  Time().SetTimeScale(0.001f);
  runner.StartRoutine(runner.Seconds(0.5, "slow"));
  Seconds(100);  // 0.1 s of game time
  EXPECT_EQ(runner.steps.size(), 1u);
  // 100 s and 401 s at a scale of 0.001 make 0.501 s of game time, just past the 0.5 s wait.
  Seconds(401);
  ASSERT_EQ(runner.steps.size(), 2u);
  Time().SetTimeScale(1.0f);
  runner.StartRoutine(runner.Seconds(1.0, "normal"));
  // 59 frames are about 0.983 s, short of the 1 s wait, so the third step is merely the begin
  // mark. Two more frames take it past the deadline.
  Frames(59);
  EXPECT_EQ(runner.steps.size(), 3u);
  Frames(2);
  EXPECT_EQ(runner.steps.size(), 4u);
}

TEST_F(RoutineTest, ResumeInStartOrder) {
  runner.StartRoutine(runner.Frames(2, "a"));
  runner.StartRoutine(runner.Frames(2, "b"));
  Frames(2);
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"a0", "b0", "a1", "b1"}));
}

// Timed waits are kept apart from the waits checked every frame; within a frame everything due
// still resumes in start order, whichever deadline is earlier.
TEST_F(RoutineTest, TimedAndFrameWaitsDueTogetherResumeInStartOrder) {
  runner.StartRoutine(runner.Frames(1, "f"));
  runner.StartRoutine(runner.Seconds(0, "t"));
  runner.StartRoutine(runner.Frames(1, "g"));
  runner.StartRoutine(runner.Seconds(0.03, "late"));
  runner.StartRoutine(runner.Seconds(0.02, "early"));
  // After frame 1 (0.017 s) the frame waits and the zero wait are due. After frame 2 (0.033 s)
  // both 0.03 and 0.02 are, and late goes first because it was started first.
  Frames(2);
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"t:begin", "late:begin", "early:begin", "f0", "t:end@1", "g0",
                                                    "late:end@2", "early:end@2"}));
}

// Every kind of wait begun inside a hook resumes in the next frame, never in the frame that began
// it, even when the wait is already over (0 s, a condition that holds).
TEST_F(RoutineTest, AWaitBegunInAHookResumesTheNextFrame) {
  enum class Wait { ZeroSeconds, OneFrame, HoldingCondition };
  // Begins one routine from either Start or Update, so both hooks can be tested with the same
  // body.
  struct Starter : engine::Component {
    Wait wait = Wait::ZeroSeconds;
    bool inStart = false;
    std::vector<std::string> steps;
    Routine Waiting() {
      steps.push_back("begin@" + std::to_string(Graph().GetTime().FrameCount()));
      switch (wait) {
        case Wait::ZeroSeconds: co_await WaitForSeconds(0); break;
        case Wait::OneFrame: co_await NextFrame(); break;
        case Wait::HoldingCondition: co_await WaitUntil([] { return true; }); break;
      }
      steps.push_back("end@" + std::to_string(Graph().GetTime().FrameCount()));
    }
    void Start() override {
      if (inStart) StartRoutine(Waiting());
    }
    void Update() override {
      // The begin mark fills steps at once, so this condition holds for one Update and the routine
      // isn't started again.
      if (!inStart && steps.empty()) StartRoutine(Waiting());
    }
  };
  for (const Wait wait : {Wait::ZeroSeconds, Wait::OneFrame, Wait::HoldingCondition}) {
    for (const bool inStart : {false, true}) {
      SCOPED_TRACE(testing::Message() << "wait " << static_cast<int>(wait) << (inStart ? " in Start" : " in Update"));
      auto& starter = *Graph().CreateObject("Starter").AddComponent<Starter>();
      // Set after AddComponent but in time: Start and Update first run in the next frame.
      starter.wait = wait;
      starter.inStart = inStart;
      // The number of the coming frame, in which the hook runs; the routine must begin there and
      // end one frame later.
      const int64_t first = Time().FrameCount() + 1;
      Frames(2);
      EXPECT_EQ(starter.steps, (std::vector<std::string>{"begin@" + std::to_string(first),
                                                         "end@" + std::to_string(first + 1)}));
      // Removed at once, so the starter of this combination takes no part in the next one's
      // frames.
      Graph().DestroyImmediate(starter.GetGameObject());
    }
  }
}

TEST_F(RoutineTest, StoppedIdsStayStoppedAndManyStoppedTimersLeaveTheRestOnTime) {
  auto& crowd = *Graph().CreateObject("Crowd").AddComponent<Runner>();
  std::vector<engine::RoutineId> stopped;
  for (int i = 0; i < 200; ++i) stopped.push_back(crowd.StartRoutine(crowd.Seconds(0.05, "c")));
  // Ends all 200 waits before their deadline. The routine started next may take over a freed
  // place, and an old id must not be mistaken for it.
  crowd.StopAllRoutines();
  const auto kept = runner.StartRoutine(runner.Seconds(0.05, "kept"));
  for (const engine::RoutineId id : stopped) EXPECT_FALSE(Graph().Routines().IsRunning(id)) << id.value;
  EXPECT_NE(kept, stopped.back());  // a reused place gives a new id
  EXPECT_TRUE(Graph().Routines().IsRunning(kept));
  EXPECT_EQ(Graph().Routines().RunningCount(), 1u);
  Frames(4);
  // The wait of 0.05 s is three frames long, so the mark reads frame 3, and the fourth frame shows
  // that it isn't repeated.
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"kept:begin", "kept:end@3"}));
  EXPECT_EQ(crowd.steps.size(), 200u);  // only their first segments ran
  EXPECT_EQ(Graph().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectEndsRoutinesButDisablingTheComponentDoesNot) {
  bool flag = false;
  auto id = runner.StartRoutine(runner.Until(flag));
  // Switching off the component alone leaves the routine running; deactivating its object below
  // ends it at once.
  runner.SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(Graph().Routines().IsRunning(id));
  runner.GetGameObject().SetActive(false);
  EXPECT_FALSE(Graph().Routines().IsRunning(id));
  // The condition now holds and the object is active again, so a routine that had merely been
  // paused would write its mark.
  flag = true;
  runner.GetGameObject().SetActive(true);
  Frames(2);
  EXPECT_TRUE(runner.steps.empty());

  auto& other = *Graph().CreateObject("Other").AddComponent<Runner>();
  auto other_id = other.StartRoutine(other.Frames(5, "o"));
  Graph().Destroy(other.GetGameObject());
  Frames(1);  // still alive this frame, gone at its end
  EXPECT_FALSE(Graph().Routines().IsRunning(other_id));
}

TEST_F(RoutineTest, StopAllAndStartingOnInactiveObject) {
  runner.StartRoutine(runner.Frames(3, "a"));
  runner.StartRoutine(runner.Frames(3, "b"));
  Frames(1);
  runner.StopAllRoutines();
  Frames(3);
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"a0", "b0"}));
  EXPECT_EQ(Graph().Routines().RunningCount(), 0u);
  runner.GetGameObject().SetActive(false);
  // A routine can't be started on an inactive object; the id that comes back tests as false.
  EXPECT_FALSE(runner.StartRoutine(runner.Frames(1, "c")));
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
  struct SelfStopper : engine::Component {
    int after = 0;
    Routine Run() {
      co_await NextFrame();
      // Ends the routines of this object, including the one executing this line. A coroutine may
      // be destroyed only while suspended, so its removal has to wait until the body reaches the
      // next co_await.
      GetGameObject().SetActive(false);
      ++after;  // the body continues to its next suspension point, then ends
      co_await NextFrame();
      ++after;
    }
  };
  auto& stopper = *Graph().CreateObject("Stopper").AddComponent<SelfStopper>();
  stopper.StartRoutine(stopper.Run());
  Frames(3);
  // The second increment is never reached, since nothing resumes the routine after that wait.
  EXPECT_EQ(stopper.after, 1);
  EXPECT_EQ(Graph().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InvokeCallsAnOperationByNameAfterItsDelay) {
  using testing_support::Recorder;
  auto& recorder = *Graph().CreateObject("R").AddComponent<Recorder>();
  Recorder::Calls().clear();
  recorder.Invoke("Ping", 0.5f);
  recorder.Invoke("NoSuchOperation", 0.1f);
  EXPECT_TRUE(recorder.IsInvoking("Ping"));
  // The delay of 0.5 s is 30 frames: after 29 Ping is still pending, and after two more it has run
  // once.
  Frames(29);
  EXPECT_TRUE(Recorder::Calls().empty() || Recorder::Calls().back() != "R.Ping");
  Frames(2);
  EXPECT_EQ(std::count(Recorder::Calls().begin(), Recorder::Calls().end(), "R.Ping"), 1);
  EXPECT_TRUE(log_.Contains("Invoke: Recorder has no operation NoSuchOperation", engine::LogLevel::Error));

  recorder.Invoke("Ping", 0.1f);
  // The object goes at the end of the next frame, well before the 6 frames of the delay are over,
  // and its pending call goes with it: the count stays at 1.
  Graph().Destroy(recorder.GetGameObject());
  Frames(30);
  EXPECT_EQ(std::count(Recorder::Calls().begin(), Recorder::Calls().end(), "R.Ping"), 1);
}

TEST_F(RoutineTest, CancelInvokeDropsTheNamedOperationOrEveryOne) {
  using testing_support::Recorder;
  auto& recorder = *Graph().CreateObject("R").AddComponent<Recorder>();
  Recorder::Calls().clear();
  recorder.Invoke("Ping", 0.1f);
  recorder.Invoke("Ping", 0.2f);
  // A name with nothing pending under it leaves the two Ping calls alone.
  recorder.CancelInvoke("Other");
  EXPECT_TRUE(recorder.IsInvoking("Ping"));
  // Drops both pending calls of that name, not just the earlier one.
  recorder.CancelInvoke("Ping");
  // An empty name asks whether anything at all is pending.
  EXPECT_FALSE(recorder.IsInvoking(""));
  recorder.Invoke("Ping", 0.1f);
  recorder.Invoke("Other", 0.1f);
  recorder.CancelInvoke();
  EXPECT_FALSE(recorder.IsInvoking(""));
  // Well past the longest delay of 0.2 s, so a call that had survived its cancelling would have
  // shown up among the calls or in the log.
  Frames(30);
  EXPECT_EQ(std::count(Recorder::Calls().begin(), Recorder::Calls().end(), "R.Ping"), 0);
  EXPECT_TRUE(log_.Entries().empty());
}

// Calling by name needs the world's registry-backed queue; a bare graph has none and says so.
TEST(InvokeOutsideAWorld, IsRefusedWithAnError) {
  // Created first, so it is already capturing when the refused call logs its error.
  engine::LogCapture log;
  engine::Time time;
  engine::SceneGraph graph(time);
  auto& recorder = *graph.CreateObject("R").AddComponent<testing_support::Recorder>();
  recorder.Invoke("Ping", 0.0f);
  EXPECT_TRUE(log.Contains("Invoke Ping: this scene graph belongs to no world, so nothing runs delayed calls",
                           engine::LogLevel::Error));
  // Even a delay of 0 is refused outright: nothing is run and nothing is left pending.
  EXPECT_FALSE(recorder.IsInvoking("Ping"));
}

}  // namespace
