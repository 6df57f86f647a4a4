/*
 * Builds a physical character on a floor, feeds it moves through a driver component and checks
 * what comes out as animator parameters, body velocity, position and heading. Each test calls
 * Build, sets the driver's move or jump, runs frames and reads the results; loops build the scene
 * anew per case so that no easing, turn or speed carries over. Expected numbers follow from frames
 * of 1/60 s and from the animator's defaults, above all Run, which starts at 50. One test leaves
 * the driver out and calls the grounder directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CharacterFixture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/World.h"
#include "game/actions/Player_Props.h"
#include "game/hub/ASMethods.h"

namespace characters_test {
namespace {

using engine::Vec3;

TEST_F(CharacterTest, ZeroMoveFacesForwardStopsTurningAndDrivesRunTowardThree) {
  Build();
  Frames(30);
  EXPECT_TRUE(Controller().IsGrounded());
  EXPECT_EQ(Controller().MoveDirection(), Doc().Forward());
  EXPECT_FLOAT_EQ(Controller().TurnAmount(), 0.0f);
  EXPECT_FLOAT_EQ(Anim().GetFloat("Walk"), 0.0f);
  // Run starts at its default of 50 and eases toward 3, so after 30 frames it lies strictly
  // between the two; a value set at once would fail here. By 270 frames it has settled.
  const float run = Anim().GetFloat("Run");
  EXPECT_LT(run, 50.0f);
  EXPECT_GT(run, 3.0f);
  Frames(240);
  EXPECT_NEAR(Anim().GetFloat("Run"), 3.0f, 0.05f);
  EXPECT_NEAR(Doc().Position().z, 0.0f, 1e-3f);  // the idle clip has no root motion
  EXPECT_NEAR(Doc().Position().y, 0.0f, 1e-3f);
}

TEST_F(CharacterTest, InteractingZeroesTheMoveButTheCharacterStillFallsAndLands) {
  Build(Setup().Height(0.6f));
  Anim().SetBool("Interacting", true);
  Frames(2);  // the controller reads "Interacting" during its Move
  Driver().move = {0.0f, 0.0f, 1.0f};
  Frames(120);
  EXPECT_TRUE(Controller().IsGrounded());
  EXPECT_NEAR(Doc().Position().y, 0.0f, 0.02f);
  EXPECT_FLOAT_EQ(Controller().ForwardAmount(), 0.0f);
  EXPECT_NEAR(Doc().Position().z, 0.0f, 1e-3f);
}

TEST_F(CharacterTest, MovesLongerThanOneAreCutToOneAndShorterOnesKept) {
  struct Case {
    Vec3 move;
    float forward;
    float turn;
  };
  // The third move has length 0.5 and is kept: 0.4 goes forward and the turn is atan2(0.3, 0.4),
  // about 0.64 rad. The values are read after a single frame, while the character still faces +Z;
  // later its own turning would shrink the angle.
  const Case cases[] = {
      {{0.0f, 0.0f, 1.5f}, 1.0f, 0.0f},
      {{0.0f, 0.0f, 0.5f}, 0.5f, 0.0f},
      {{0.3f, 0.0f, 0.4f}, 0.4f, std::atan2(0.3f, 0.4f)},
  };
  for (const Case& c : cases) {
    Build();
    Driver().move = c.move;
    Frames(1);
    EXPECT_NEAR(Controller().ForwardAmount(), c.forward, 1e-5f) << c.move.z;
    EXPECT_NEAR(Controller().TurnAmount(), c.turn, 1e-5f) << c.move.z;
  }
}

TEST_F(CharacterTest, AnObstacleAheadTurnsTheCharacterOnTheSpot) {
  Build(Setup().More(std::string(kWall)));
  // Half right, half ahead: the wall takes away the forward part, but the turn amount of about
  // 0.79 rad remains and rotates the character in place.
  Driver().move = Vec3{0.7f, 0.0f, 0.7f};
  Frames(5);
  EXPECT_FALSE(Controller().CanMoveForward());
  EXPECT_FALSE(Anim().GetBool("CanMove"));
  EXPECT_FLOAT_EQ(Controller().ForwardAmount(), 0.0f);
  EXPECT_GT(Doc().EulerAngles().y, 5.0f);  // turning toward +X
  EXPECT_NEAR(Doc().Position().z, 0.0f, 1e-3f);
  ASSERT_FALSE(Controller().DebugLines().empty());  // the forward probe is recorded
  EXPECT_NEAR(glm::length(Controller().DebugLines().back().to - Controller().DebugLines().back().from), 1.0f, 1e-5f);
}

// The current model is the one m_Character names (character selection keeps it on the visible
// one); while its wheelchair shows the character turns at 35 degrees per second per unit of turn
// amount instead of its turn speed. Child number "PlayerCharacter" plays no part.
TEST_F(CharacterTest, AShownWheelchairOfTheCurrentModelSlowsTheTurn) {
  struct Case {
    const char* what;
    bool named;  // m_Character names the model with the wheelchair
    bool chairShown;
    float rate;
  };
  const Case cases[] = {{"current model, chair shown", true, true, 35.0f},
                        {"current model, chair hidden", true, false, 180.0f},
                        {"another child's chair", false, true, 180.0f}};
  for (const Case& c : cases) {
    Build();
    engine::GameObject& other = Graph().CreateObject("Other", &Doc());
    engine::GameObject& model = Graph().CreateObject("Model", &Doc());
    engine::GameObject& chair = Graph().CreateObject("Chair", &model.GetTransform());
    chair.SetActive(c.chairShown);
    model.AddComponent<game::Player_Props>()->wheelChair = &chair.GetTransform();
    // Other has no Player_Props, so naming it must leave the turn speed alone although the chair
    // on Model is showing.
    Controller().m_Character = (c.named ? model : other).AddComponent<engine::Animator>();
    World().Preferences().SetInt("PlayerCharacter", 1);  // the chair's model by child number
    Frames(1);
    Driver().move = Vec3{1.0f, 0.0f, 0.0f};
    const float before = Doc().EulerAngles().y;
    Frames(1);
    // A move along +X while facing +Z is a quarter turn, pi/2. In one frame of 1/60 s that gives
    // about 0.92 degrees at rate 35 and 4.71 at rate 180.
    const float expected = 1.5707964f * c.rate * Time().DeltaTime();
    EXPECT_NEAR(Doc().EulerAngles().y - before, expected, 1e-3f) << c.what;
  }
}

TEST_F(CharacterTest, ScriptedSpeedsSwitchToRunAtThreeQuartersWhileRunStaysAtThree) {
  struct Case {
    float forward;
    float speed;  // m/s
    bool runDrivenUp;
  };
  // The speed factor is 2 at 0.5 and already 5 at 0.75, giving 1 and 3.75 m/s. The Run parameter
  // changes later: at 0.75 it still falls from 50, and at 1 it rises above it.
  const Case cases[] = {{0.5f, 0.5f * 2.0f, false}, {0.75f, 0.75f * 5.0f, false}, {1.0f, 5.0f, true}};
  for (const Case& c : cases) {
    Build(Setup().Controller(", UseRootMotion: false"));
    Driver().move = {0.0f, 0.0f, c.forward};
    Frames(10);
    EXPECT_NEAR(Body().velocity.z, c.speed, 1e-3f) << c.forward;
    EXPECT_EQ(Anim().GetFloat("Run") > 50.0f, c.runDrivenUp) << c.forward;
  }
}

TEST_F(CharacterTest, RootMotionOfTheClipBecomesTheBodysVelocity) {
  Build();
  Anim().CrossFadeInFixedTime("Walking", 0.0f);
  Driver().move = {0.0f, 0.0f, 0.5f};
  Frames(10);
  // 1.5 m/s is the Walk clip's own velocity. Scripted movement would give 1 m/s for the same
  // input, so the two sources can't be confused.
  EXPECT_NEAR(Body().velocity.z, 1.5f, 1e-3f);
  EXPECT_NEAR(Body().velocity.y, 0.0f, 1e-3f);
}

TEST_F(CharacterTest, LandingCrossFadesToLandOrRunLandOnceWithoutRestarting) {
  struct Case {
    float forward;
    const char* state;
  };
  // Standing and a slow 0.1 both choose Land, 0.5 chooses RunLand. Jumping is set while the
  // character is already on the floor, which the controller takes as a landing.
  for (const Case& c : {Case{0.0f, "Land"}, Case{0.1f, "Land"}, Case{0.5f, "RunLand"}}) {
    Build();
    Frames(2);
    Anim().SetBool("Jumping", true);  // as the jump state's callback leaves it
    Driver().move = {0.0f, 0.0f, c.forward};
    Frames(30);
    const engine::AnimatorStateInfo info = Anim().GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, c.state) << c.forward;
    // Entered 30 frames ago, not restarted since: half a second into the 2 s clip.
    EXPECT_NEAR(info.normalizedTime * info.length, 29.0f / 60.0f, 0.02f) << c.forward;
  }
}

TEST_F(CharacterTest, JumpsLeaveTheGroundOnlyFromTheGround) {
  Build();
  Frames(5);
  EXPECT_TRUE(engine::HasAll(Body().constraints, engine::RigidbodyConstraints::FreezePositionY));
  // Standing on the ground freezes the body's Y, so a jump has to release that constraint or the
  // upward speed of 12 would move nothing.
  Driver().jump = true;
  Frames(1);
  EXPECT_FALSE(Controller().IsGrounded());
  EXPECT_FLOAT_EQ(Body().velocity.y, 12.0f);
  EXPECT_EQ(Anim().GetNextAnimatorStateInfo(0).name, "Jump");
  EXPECT_FALSE(Anim().applyRootMotion);
  Frames(3);
  EXPECT_FALSE(engine::HasAll(Body().constraints, engine::RigidbodyConstraints::FreezePositionY));
  EXPECT_GT(Doc().Position().y, 0.3f);

  const float before = Body().velocity.y;
  Driver().jump = true;  // airborne: ignored
  Frames(1);
  // A second jump would set the speed back to 12; a falling value shows that gravity alone acted.
  EXPECT_LT(Body().velocity.y, before);
  Seconds(3.0);
  EXPECT_TRUE(Controller().IsGrounded());
  EXPECT_NEAR(Doc().Position().y, 0.0f, 0.02f);
}

TEST_F(CharacterTest, AGrounderWithoutProbesNeverFindsGround) {
  Build(Setup().Grounder("c/NoProbes.yaml"));
  Frames(30);
  EXPECT_FALSE(Controller().IsGrounded());
  EXPECT_FALSE(Anim().GetBool("OnGround"));
}

TEST_F(CharacterTest, ThreeProbesOnTheFloorPullTheCharacterTowardAQuarterOfItsHeight) {
  // Without the driver no Move runs, so the two Grounded calls below are the test's own. Each one
  // moves the transform passed to it: the first from 1 toward 0.25, the second from the new height
  // toward a quarter of that, not toward 0.25 again.
  Build(Setup().Components("").Height(1.0f));
  Frames(1);
  const game::Grounder& grounder = *Controller().m_Grounder.Get();
  const float dt = Time().DeltaTime();
  Doc().SetPosition({0.0f, 1.0f, 0.0f});
  ASSERT_TRUE(grounder.Grounded(Doc(), 0.2f, 1.0f, engine::LayerMask(1u)));
  const float first = game::ASMethods::Damp(1.0f, 0.25f, 15.0f, dt);
  EXPECT_NEAR(Doc().Position().y, first, 1e-5f);
  ASSERT_TRUE(grounder.Grounded(Doc(), 0.2f, 1.0f, engine::LayerMask(1u)));
  EXPECT_NEAR(Doc().Position().y, game::ASMethods::Damp(first, first / 4.0f, 15.0f, dt), 1e-5f);
}

TEST_F(CharacterTest, TheGrounderIkWeightEasesToHalfInAQuarterSecondAirborne) {
  Build(Setup().Height(3.0f));
  Frames(7);
  // The weight drops by 2 per second: 7 frames take off 14/60, 15 frames reach 0.5, and the last 3
  // show that it stops there.
  EXPECT_NEAR(IkWeight(), 1.0f - 14.0f / 60.0f, 1e-4f);
  Frames(8);
  EXPECT_NEAR(IkWeight(), 0.5f, 1e-4f);
  Frames(3);
  EXPECT_NEAR(IkWeight(), 0.5f, 1e-4f);
}

TEST_F(CharacterTest, WithoutAGrounderTheFirstFrameLogsAndMoveDoesNothing) {
  Build(Setup().Grounder("null"));
  Driver().move = {0.0f, 0.0f, 1.0f};
  Frames(10);
  EXPECT_TRUE(log_.Contains("There is No Grounder Assign To this Object", engine::LogLevel::Error));
  // Still the default of 50, since a working Move would have driven it up or down.
  EXPECT_FLOAT_EQ(Anim().GetFloat("Run"), 50.0f);
  EXPECT_FLOAT_EQ(Controller().ForwardAmount(), 0.0f);
}

}  // namespace
}  // namespace characters_test
