#include <gtest/gtest.h>

#include <cmath>

#include "ActionFixture.h"
#include "engine/math/Math.h"
#include "game/actions/AnimationEventTriggers.h"
#include "game/actions/StateIK.h"

namespace characters_test {
namespace {

using engine::Vec3;

const Vec3 kSpot{2.0f, 0.0f, 3.0f};
const engine::Quat kSpotRotation = engine::Euler(0.0f, 90.0f, 0.0f);
const Vec3 kAway{9.0f, 0.0f, 9.0f};

// The pulse check as designers wire it: placed on the spot, the right hand on the wrist, a
// start and a stop note, and the clip's "Done" event (at 1.8 s of 2) stopping the action.
constexpr std::string_view kCheck = R"(
  - name: Wrist
  - name: Check
    components:
      - ActionTrigger:
          IsPlayer: true
          ActionToPerform: Check
          AnimationEvents: Check
          TeleportPosition: Spot
          Ik: Check
          OnActionStart: [{target: Probe, call: Tally.Note, arg: start}]
          OnActionStop: [{target: Probe, call: Tally.Note, arg: stop}]
      - AnimationEventTriggers:
          AnimationCallBacks:
            - {EventCallBack: Done, OnEventCallBack: [{target: Check, call: ActionTrigger.StopAction}]}
            - {EventCallBack: Done, OnEventCallBack: [{target: Probe, call: Tally.Note, arg: second Done}]}
            - {EventCallBack: done, OnEventCallBack: [{target: Probe, call: Tally.Note, arg: lower-case done}]}
            - {EventCallBack: Silent}
      - StateIK: {IsPlayer: true, RightHand: Wrist}
  - name: Wave
    components: [ActionTrigger: {IsPlayer: true, ActionToPerform: Wave}]
)";

TEST_F(ActionTest, TheDefaultActionStartsOnTheFirstFrameAndWithoutOneTheAnimatorKeepsItsState) {
  Build(R"(
  - name: Nurse
    components:
      - Animator: {controller: c/Actor.yaml}
      - HumanoidBehavior: {CharacterName: Nurse, DefaultAction: Nurse Wave}
  - name: Nurse Wave
    components: [ActionTrigger: {Behavior: Nurse, ActionToPerform: Wave}]
)");
  auto& nurse = *Object("Nurse").GetComponent<engine::Animator>();
  Frames(12);
  EXPECT_EQ(nurse.GetCurrentAnimatorStateInfo(0).name, "Wave");
  EXPECT_TRUE(nurse.GetBool("Action"));
  EXPECT_EQ(Behavior().ActionPerforming, "");
  EXPECT_EQ(Anim().GetCurrentAnimatorStateInfo(0).name, "Idle");
  EXPECT_FALSE(Anim().GetBool("Action"));
}

TEST_F(ActionTest, StartingAndStoppingDriveTheAnimatorIkAndEventListsAndLeaveTheTriggerAndTable) {
  Build(kCheck);
  game::ActionTrigger& check = Trigger("Check");
  check.SetAction();
  EXPECT_EQ(check.Behavior.Get(), &Behavior()) << "found on the hub's Player and kept";
  EXPECT_EQ(Behavior().ActionPerforming, "Check");
  EXPECT_EQ(Behavior().CurrentTrigger.Get(), &check);
  EXPECT_EQ(Behavior().AnimationTriggers.Get(), Object("Check").GetComponent<game::AnimationEventTriggers>());
  EXPECT_TRUE(Anim().GetBool("Action"));
  EXPECT_EQ(Body().rightHand.target.Get(), &Object("Wrist").GetTransform());
  EXPECT_EQ(Body().rightHand.positionWeight, 1.0f);
  EXPECT_EQ(Notes(), (std::vector<std::string>{"start"}));
  Frames(10);
  EXPECT_EQ(Anim().GetCurrentAnimatorStateInfo(0).name, "Check");

  check.StopAction();
  EXPECT_FALSE(Anim().GetBool("Action"));
  EXPECT_EQ(Body().rightHand.positionWeight, 0.0f);
  EXPECT_EQ(Notes(), (std::vector<std::string>{"start", "stop"}));
  Frames(10);
  EXPECT_EQ(Anim().GetCurrentAnimatorStateInfo(0).name, "None");
  EXPECT_EQ(Behavior().CurrentTrigger.Get(), &check) << "stopping clears neither";
  EXPECT_NE(Behavior().AnimationTriggers.Get(), nullptr);
}

TEST_F(ActionTest, ANewActionReplacesTheOldOneWithoutStoppingIt) {
  Build(kCheck);
  Trigger("Check").SetAction();
  Trigger("Wave").SetAction();
  Frames(10);
  EXPECT_EQ(Anim().GetCurrentAnimatorStateInfo(0).name, "Wave");
  EXPECT_EQ(Behavior().CurrentTrigger.Get(), &Trigger("Wave"));
  EXPECT_EQ(Behavior().AnimationTriggers.Get(), Object("Check").GetComponent<game::AnimationEventTriggers>())
      << "the wave brings no table of its own";
  EXPECT_EQ(Body().rightHand.positionWeight, 1.0f) << "the check's IK stays on";
  EXPECT_EQ(Notes(), (std::vector<std::string>{"start"}));
}

// The clip's event reaches the table through the performer; of two entries named "Done" only
// the first runs, and names match exactly.
TEST_F(ActionTest, TheClipsEventRunsTheFirstEntryOfItsNameWhichStopsTheAction) {
  Build(kCheck);
  Behavior().ActionEvents("Done");
  EXPECT_TRUE(Notes().empty()) << "no table attached yet";

  Trigger("Check").SetAction();
  Seconds(1.7);
  EXPECT_TRUE(Anim().GetBool("Action"));
  Seconds(0.2);
  EXPECT_FALSE(Anim().GetBool("Action"));
  EXPECT_EQ(Notes(), (std::vector<std::string>{"start", "stop"}));

  auto& table = *Object("Check").GetComponent<game::AnimationEventTriggers>();
  Notes().clear();
  for (const char* name : {"done", "Silent", "Missing", ""}) table.EventTrigger(name);
  EXPECT_EQ(Notes(), (std::vector<std::string>{"lower-case done"}));
}

// Toward a target above and to the right: only about the vertical axis, by delta time × rate of
// the remaining turn per call.
TEST_F(ActionTest, LookAtTurnsTheCharacterLevelTowardTheTarget) {
  Build("  - name: Lamp\n    transform: {position: [5, 3, 0]}\n");
  Frames(1);
  engine::Transform* lamp = &Object("Lamp").GetTransform();
  Behavior().LookAt(nullptr, 6.0f);
  EXPECT_LT(engine::Angle(Player().Rotation(), engine::Identity()), 1e-3f);
  Behavior().LookAt(lamp, 6.0f);  // 1/60 s × 6: a tenth of the way
  EXPECT_LT(engine::Angle(Player().Rotation(), engine::Euler(0, 9, 0)), 0.01f);
  for (int i = 0; i < 200; ++i) Behavior().LookAt(lamp, 6.0f);
  EXPECT_LT(engine::Angle(Player().Rotation(), engine::Euler(0, 90, 0)), 0.01f) << "level: no pitch toward the lamp";
}

TEST_F(ActionTest, ATriggerWithoutASpotNeverJoinsTheTickList) {
  Build(kCheck);
  const size_t before = Ticks();
  Trigger("Wave").SetAction();
  EXPECT_EQ(Ticks(), before);
  Player().SetPosition(kAway);
  Frames(3);
  EXPECT_EQ(Player().Position(), kAway);
}

TEST_F(ActionTest, WithoutAPerformerNothingStartsAndTheTriggerSaysWhy) {
  Build(R"(
  - name: Nobody
    components: [ActionTrigger: {ActionToPerform: Check, TeleportPosition: Spot, OnActionStart: [{target: Probe, call: Tally.Note, arg: start}]}]
)");
  const size_t before = Ticks();
  Trigger("Nobody").SetAction();
  Trigger("Nobody").StopAction();
  EXPECT_EQ(Ticks(), before);
  EXPECT_TRUE(Notes().empty());
  EXPECT_TRUE(log_.Contains("ActionTrigger: no performer: set Behavior, or IsPlayer with a HumanoidBehavior on the hub's Player",
                            engine::LogLevel::Warning));
}

// 0.2 s frames: placed in frames 1, 2 and 3 (timer 0.2, 0.4, 0.6), off the tick list after frame
// 3. Stopping the action after frame 1 does not cut the pinning short.
TEST_F(ActionTest, PinningHoldsThePerformerOnTheSpotForHalfASecondEvenWhenStopped) {
  Build(kCheck);
  const size_t before = Ticks();
  game::ActionTrigger& check = Trigger("Check");
  check.SetAction();
  EXPECT_EQ(Ticks(), before + 1);
  for (int frame = 1; frame <= 3; ++frame) {
    Player().SetPositionAndRotation(kAway, engine::Identity());
    World().RunFrames(1, 0.2f);
    EXPECT_LT(engine::Distance(Player().Position(), kSpot), 1e-5f) << "frame " << frame;
    EXPECT_LT(engine::Angle(Player().Rotation(), kSpotRotation), 0.01f) << "frame " << frame;
    EXPECT_EQ(check.PlacementDone(), frame == 3) << "frame " << frame;
    if (frame == 1) check.StopAction();
  }
  EXPECT_EQ(Ticks(), before);
  Player().SetPosition(kAway);
  World().RunFrames(1, 0.2f);
  EXPECT_EQ(Player().Position(), kAway);
}

// LerpSpeed 2 at 50 frames per second: 4 % of the remaining way (and turn) each frame, for 2 s
// (the float sum of 0.02 s steps reaches 2 in frame 101).
TEST_F(ActionTest, GlidingCoversAShareOfTheRemainingWayEachFrameForTwoSeconds) {
  Build(R"(
  - name: Glide
    components: [ActionTrigger: {IsPlayer: true, ActionToPerform: Wave, TeleportPosition: Spot, Lerp: true}]
)");
  game::ActionTrigger& glide = Trigger("Glide");
  const float start = engine::Distance(Player().Position(), kSpot);
  glide.SetAction();
  World().RunFrames(1, 0.02f);
  EXPECT_NEAR(engine::Distance(Player().Position(), kSpot), start * 0.96f, 1e-5f);
  EXPECT_NEAR(engine::Angle(Player().Rotation(), kSpotRotation), 90.0f * 0.96f, 0.01f);
  int frames = 1;
  while (!glide.PlacementDone() && frames < 200) {
    World().RunFrames(1, 0.02f);
    ++frames;
  }
  EXPECT_GE(frames, 100);
  EXPECT_LE(frames, 101);
  EXPECT_NEAR(engine::Distance(Player().Position(), kSpot), start * std::pow(0.96f, static_cast<float>(frames)), 1e-4f)
      << "left short of the spot";
  const Vec3 left = Player().Position();
  World().RunFrames(5, 0.02f);
  EXPECT_EQ(Player().Position(), left);
}

// A SetAction while its own placement runs adds a second registration: that placement ends with
// one registration left over, idle while placed, which makes the next placement advance twice a
// frame (0.1 s frames: three frames instead of five).
TEST_F(ActionTest, ASetActionDuringItsPlacementLeavesARegistrationThatHurriesTheNextPlacement) {
  Build(kCheck);
  const size_t before = Ticks();
  game::ActionTrigger& check = Trigger("Check");
  check.SetAction();
  World().RunFrames(1, 0.1f);
  check.SetAction();
  EXPECT_EQ(Ticks(), before + 2);
  World().RunFrames(2, 0.1f);
  EXPECT_FALSE(check.PlacementDone());
  World().RunFrames(1, 0.1f);
  EXPECT_TRUE(check.PlacementDone());
  EXPECT_EQ(Ticks(), before + 1) << "one registration left over";

  Player().SetPosition(kAway);
  World().RunFrames(3, 0.1f);
  EXPECT_EQ(Player().Position(), kAway) << "idle while placed";

  check.SetAction();
  World().RunFrames(2, 0.1f);
  EXPECT_FLOAT_EQ(check.PlacementTime(), 0.4f);
  World().RunFrames(1, 0.1f);
  EXPECT_TRUE(check.PlacementDone());
  EXPECT_EQ(Ticks(), before + 1);
}

}  // namespace
}  // namespace characters_test
