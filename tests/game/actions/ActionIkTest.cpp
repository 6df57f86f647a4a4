/*
 * Checks what StateIK, TransformPositionLerp and LookAtIKHandler do to the fixture's player. A
 * test builds its scene from text, sets the starting values, then switches a component or moves
 * something, and reads the result back from the FullBodyIK effectors, the HandPosers, the look
 * weight or the transforms. Effects that happen at once are read straight after the call; ramps
 * and fades need stepped frames first, and their expected values rest on a step of 1/60 s.
 */
#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "engine/ik/HandPoser.h"
#include "engine/ik/LookAtIK.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/actions/LookAtIKHandler.h"
#include "game/actions/StateIK.h"
#include "game/actions/TransformPositionLerp.h"

namespace characters_test {
namespace {

using engine::Vec3;

// Goes into Build's object list, so its indent must match the entries there. The left poser is a
// child of Posers, hence the path Posers/Left.
constexpr std::string_view kHands = R"(
  - {name: Grip R}
  - {name: Grip L}
  - {name: Pose R}
  - {name: Pose L}
  - name: Posers
    components: [HandPoser: {}]
    children: [{name: Left, components: [HandPoser: {}]}]
)";

class ActionIkTest : public ActionTest {
 protected:
  game::StateIK& Ik(std::string_view path) { return *Object(path).GetComponent<game::StateIK>(); }
  engine::HandPoser& RightPoser() { return *Object("Posers").GetComponent<engine::HandPoser>(); }
  engine::HandPoser& LeftPoser() { return *Object("Posers/Left").GetComponent<engine::HandPoser>(); }
  // Callers pass 0.3, which is neither the on value 1 nor the off value 0, so a weight that was
  // left alone can be told from one that was switched.
  void PresetWeights(float w) {
    for (engine::IKEffector* hand : {&Body().leftHand, &Body().rightHand}) hand->positionWeight = hand->rotationWeight = w;
  }
};

// Only the weights the two flags select change; switching off keeps the targets.
TEST_F(ActionIkTest, SetIkDrivesTheSelectedWeightsOfBothHandsAndSwitchesThePosers) {
  // The weights expected after SetIk(true) and then after SetIk(false). With position alone
  // selected, position goes 0.3, 1, 0 while rotation stays at 0.3 throughout.
  struct Case {
    bool position, rotation;
    float onPosition, onRotation, offPosition, offRotation;
  };
  for (const Case c : {Case{true, false, 1, 0.3f, 0, 0.3f}, Case{false, true, 0.3f, 1, 0.3f, 0}, Case{true, true, 1, 1, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "EffectPostion " << c.position << ", EffectRotation " << c.rotation);
    Build(std::string(kHands) + R"(
  - name: Ik
    components:
      - StateIK: {IsPlayer: true, EffectPostion: )" + (c.position ? "true" : "false") + ", EffectRotation: " +
          (c.rotation ? "true" : "false") + R"(, RightHand: Grip R, LeftHand: Grip L,
                  RightHandPoser: Posers, LeftHandPoser: Posers/Left, RightHandPoseTransfrom: Pose R, LeftHandPoseTransForm: Pose L}
)");
    PresetWeights(0.3f);
    // Both posers start disabled, so finding them enabled later shows that SetIk did it.
    RightPoser().SetEnabled(false);
    LeftPoser().SetEnabled(false);

    Ik("Ik").SetIk(true);
    EXPECT_EQ(Ik("Ik").Body.Get(), &Body()) << "the player's, found when empty";
    for (const engine::IKEffector* hand : {&Body().leftHand, &Body().rightHand}) {
      EXPECT_EQ(hand->positionWeight, c.onPosition);
      EXPECT_EQ(hand->rotationWeight, c.onRotation);
    }
    EXPECT_EQ(Body().rightHand.target.Get(), &Object("Grip R").GetTransform());
    EXPECT_EQ(Body().leftHand.target.Get(), &Object("Grip L").GetTransform());
    EXPECT_EQ(RightPoser().poseRoot.Get(), &Object("Pose R").GetTransform());
    EXPECT_EQ(LeftPoser().poseRoot.Get(), &Object("Pose L").GetTransform());
    EXPECT_TRUE(RightPoser().Enabled() && LeftPoser().Enabled());

    Ik("Ik").SetIk(false);
    for (const engine::IKEffector* hand : {&Body().leftHand, &Body().rightHand}) {
      EXPECT_EQ(hand->positionWeight, c.offPosition);
      EXPECT_EQ(hand->rotationWeight, c.offRotation);
    }
    EXPECT_EQ(Body().rightHand.target.Get(), &Object("Grip R").GetTransform()) << "targets stay";
    // Unlike the effector targets, the pose source is cleared on release, and the poser is
    // disabled with it.
    EXPECT_EQ(RightPoser().poseRoot.Get(), nullptr);
    EXPECT_FALSE(RightPoser().Enabled() || LeftPoser().Enabled());
  }
}

// No hand target is named here, so the effector keeps its null target and its preset weight even
// though the IK is switched on.
TEST_F(ActionIkTest, AStateIkWithOnlyPosersLeavesTheHandEffectorsAlone) {
  Build(std::string(kHands) + R"(
  - name: Ik
    components: [StateIK: {IsPlayer: true, RightHandPoser: Posers, RightHandPoseTransfrom: Pose R}]
)");
  PresetWeights(0.3f);
  Ik("Ik").SetIk(true);
  EXPECT_EQ(Body().rightHand.target.Get(), nullptr);
  EXPECT_EQ(Body().rightHand.positionWeight, 0.3f);
  EXPECT_EQ(RightPoser().poseRoot.Get(), &Object("Pose R").GetTransform());
  EXPECT_TRUE(RightPoser().Enabled());
  // The left poser was never disabled in this test: switching on must not turn off a poser the
  // StateIK does not name.
  EXPECT_TRUE(LeftPoser().Enabled()) << "not this StateIK's";
}

// With IsPlayer and no poser named, a hand takes the poser on the player's hand bone only when its
// pose source is set; a hand without one leaves that poser alone and looks up no bone (the model
// here has no left hand, which a lookup would warn about).
TEST_F(ActionIkTest, ThePlayersHandPoserIsTakenOnlyForAHandWithAPoseSource) {
  struct Case {
    const char* what;
    const char* fields;
    bool rightPosed;
  };
  const Case cases[] = {
      {"hand targets only", "RightHand: Grip R", false},
      {"right pose source", "RightHandPoseTransfrom: Pose R", true},
  };
  for (const Case& c : cases) {
    Build(std::string(kHands) + "  - name: Ik\n    components: [StateIK: {IsPlayer: true, " + c.fields + "}]\n");
    Object("Player/Model/Hand_L").SetActive(false);
    auto& hand = *Object("Player/Model/Hand_R").AddComponent<engine::HandPoser>();
    hand.SetEnabled(false);
    // Cleared after the setup, so that only what the two SetIk calls log is counted.
    log_.Clear();
    Ik("Ik").SetIk(true);
    EXPECT_EQ(hand.Enabled(), c.rightPosed) << c.what;
    EXPECT_EQ(hand.poseRoot.Get(), c.rightPosed ? &Object("Pose R").GetTransform() : nullptr) << c.what;
    Ik("Ik").SetIk(false);
    EXPECT_FALSE(hand.Enabled()) << c.what;
    EXPECT_EQ(hand.poseRoot.Get(), nullptr) << c.what;
    // The message is evaluated only when the check fails, so front() is reached only with at least
    // one entry.
    EXPECT_TRUE(log_.Entries().empty()) << c.what << ": " << log_.Entries().front().message;
  }
}

// Not Manual: enabling and disabling switch the IK. Reset switches it off and puts the object
// back where it was created.
TEST_F(ActionIkTest, AnAutomaticStateIkFollowsItsEnabledSwitchAndResetReturnsIt) {
  Build(std::string(kHands) + R"(
  - name: Ik
    transform: {position: [1, 2, 3], rotation: [0, 45, 0]}
    components: [StateIK: {Manual: false, IsPlayer: true, RightHand: Grip R}]
)");
  EXPECT_EQ(Body().rightHand.positionWeight, 1.0f) << "enabled as the scene loaded";
  Ik("Ik").SetEnabled(false);
  EXPECT_EQ(Body().rightHand.positionWeight, 0.0f);
  Ik("Ik").SetEnabled(true);
  EXPECT_EQ(Body().rightHand.positionWeight, 1.0f);

  // Moved and turned away first; otherwise the object would already stand where Reset should put
  // it.
  Object("Ik").GetTransform().SetPositionAndRotation(Vec3{7, 7, 7}, engine::Identity());
  Ik("Ik").Reset();
  EXPECT_EQ(Body().rightHand.positionWeight, 0.0f);
  EXPECT_LT(engine::Distance(Object("Ik").GetTransform().Position(), Vec3{1, 2, 3}), 1e-5f);
  EXPECT_LT(engine::Angle(Object("Ik").GetTransform().Rotation(), engine::Euler(0, 45, 0)), 0.01f);
}

// The clipboard: switched by its StateIK, it goes under the player, ramps onto the right hand
// (plus its offset) within a few frames, turns with the character (not the bone), and on release
// goes back under the desk where it was let go.
TEST_F(ActionIkTest, ABoneFollowerRampsOntoTheBoneAsTheCharactersChildAndStaysWhereReleased) {
  Build(R"(
  - name: Desk
    transform: {position: [0, 1, 2]}
    children:
      - name: Clipboard
        components:
          - StateIK: {IsPlayer: true}
          - TransformPositionLerp: {IsPlayer: true, MakeChild: true, BoneToFollow: RightHand,
                                    PositionOffset: [0, 0, 0.1], RotationOffset: [0, 0, 90]}
)");
  engine::Transform& board = Object("Desk/Clipboard").GetTransform();
  engine::Transform& hand = Object("Player/Model/Hand_R").GetTransform();
  game::StateIK& ik = Ik("Desk/Clipboard");
  // Worked out anew at each call, because hand and board both move. At the start the hand is at
  // (0.3, 1, 0.2) and the target at (0.3, 1, 0.3), about 1.73 from the board at (0, 1, 2).
  auto target = [&] { return hand.Position() + board.Rotation() * Vec3{0, 0, 0.1f}; };
  ik.SetIk(true);
  EXPECT_EQ(board.Parent(), &Player());
  const float start = engine::Distance(board.Position(), target());
  Frames(1);
  // The first frame covers 1000/3600, about 0.278 of the way, so 1.73 shrinks to about 1.25.
  EXPECT_NEAR(engine::Distance(board.Position(), target()), start * (1.0f - 1000.0f / 3600.0f), 1e-4f)
      << "factor 1/60 s × (1000 × 1/60 s)";
  // The factor has to grow from frame to frame: a constant 0.278 would still leave about a fifth
  // of the distance after five frames.
  Frames(4);
  EXPECT_LT(engine::Distance(board.Position(), target()), 1e-4f);

  Player().SetRotation(engine::Euler(0, 90, 0));
  Frames(1);
  EXPECT_LT(engine::Distance(board.Position(), target()), 1e-4f);
  // The order of the product matters: the offset is applied within the character's frame, after
  // its turn.
  EXPECT_LT(engine::Angle(board.Rotation(), engine::Euler(0, 90, 0) * engine::Euler(0, 0, 90)), 0.01f);

  ik.SetIk(false);
  EXPECT_EQ(board.Parent(), &Object("Desk").GetTransform());
  const Vec3 released = board.Position();
  // A board still parented to the player or still following the hand would move along with this
  // jump.
  Player().SetPosition(Vec3{5, 0, 5});
  Frames(3);
  EXPECT_LT(engine::Distance(board.Position(), released), 1e-5f);
}

// Neither IsPlayer nor a character is given. The follower still reports that it follows, but its
// position is not written, so the exact comparison holds.
TEST_F(ActionIkTest, AFollowerWithoutACharacterDoesNothing) {
  Build(R"(
  - name: Clipboard
    transform: {position: [0, 1, 2]}
    components: [TransformPositionLerp: {BoneToFollow: RightHand}]
)");
  auto& follower = *Object("Clipboard").GetComponent<game::TransformPositionLerp>();
  follower.StartLerp(true);
  Frames(5);
  EXPECT_TRUE(follower.Following());
  EXPECT_EQ(Object("Clipboard").GetTransform().Position(), (Vec3{0, 1, 2}));
}

class LookAtTest : public ActionIkTest {
 protected:
  // The handler and its LookAtIK join the Player through Build's second argument, while the camera
  // is a root object that the player's movement does not carry along.
  void BuildLooking() {
    Build("  - name: Camera\n    components: [Camera: {}]\n",
          "      - LookAtIK: {}\n      - LookAtIKHandler: {camera: Camera}\n");
  }
  game::LookAtIKHandler& Handler() { return *Object("Player").GetComponent<game::LookAtIKHandler>(); }
  float Weight() { return Object("Player").GetComponent<engine::LookAtIK>()->weight; }
  // The camera at `degrees` from the player's facing (+Z), level with it.
  void CameraAt(float degrees) {
    // Measured from the world origin, where the player stands when this is called: 90 degrees
    // gives (5, 0, 0), 180 gives (0, 0, -5).
    Object("Camera").GetTransform().SetPosition(engine::Euler(0, degrees, 0) * Vec3{0, 0, 5});
  }
};

TEST_F(LookAtTest, TheHeadLooksOnlyWhileTheCameraIsOutsideTheViewCone) {
  BuildLooking();
  struct Case {
    float viewAngle, cameraDegrees;
    bool looks;
  };
  // viewAngle is the full cone, half to each side: 150 reaches 75 degrees, so 70 is inside and 80
  // outside. An angle equal to the half counts as outside, as 360 with 180 shows. The scene is
  // built once, so the weight carries over from case to case and has to travel both ways.
  for (const Case c : {Case{150, 0, false}, Case{150, 70, false}, Case{150, 80, true}, Case{150, -100, true},
                       Case{360, 90, false}, Case{360, 179, false}, Case{360, 180, true}}) {
    SCOPED_TRACE(testing::Message() << "viewAngle " << c.viewAngle << ", camera at " << c.cameraDegrees);
    Handler().viewAngle = c.viewAngle;
    CameraAt(c.cameraDegrees);
    Seconds(0.6);
    EXPECT_EQ(Handler().Looking(), c.looks);
    EXPECT_EQ(Weight(), c.looks ? 1.0f : 0.0f);
  }
}

// Faster than 1 m/s: the weight falls at 2 per second, from 1 to 0 in half a second.
TEST_F(LookAtTest, ARunningPlayerFadesTheLookOutInHalfASecond) {
  BuildLooking();
  // Directly behind the player, who then runs along +Z, away from the camera. The angle stays at
  // 180, so only the speed can end the look.
  CameraAt(180);
  Seconds(0.6);
  ASSERT_EQ(Weight(), 1.0f);
  auto& body = *Object("Player").GetComponent<engine::Rigidbody>();
  body.velocity = Vec3{0, 0, 3};
  Seconds(0.25);
  // 0.25 s at 2 per second takes off 0.5. The tolerance is a little more than one frame's step,
  // 2/60 or about 0.033.
  EXPECT_NEAR(Weight(), 0.5f, 0.04f);
  // Looking() turns false as soon as the look is given up, while the weight is still fading.
  EXPECT_FALSE(Handler().Looking());
  // Together 0.52 s, just past the half second the fade takes.
  Seconds(0.27);
  EXPECT_EQ(Weight(), 0.0f);

  body.velocity = Vec3{0, 0, 0};
  Seconds(0.6);
  ASSERT_EQ(Weight(), 1.0f);
  // Disabled before the speed rises, with the weight at 1: an active handler would bring it to 0
  // within the next 0.6 s.
  Handler().SetEnabled(false);
  body.velocity = Vec3{0, 0, 3};
  Seconds(0.6);
  EXPECT_EQ(Weight(), 1.0f) << "disabled: the weight keeps its value";
}

}  // namespace
}  // namespace characters_test
