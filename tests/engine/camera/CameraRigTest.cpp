/*
 * Steps a camera brain, its virtual cameras and an orbiting free-look camera through simulated
 * frames and checks the view that comes out. The fixtures load inline scene text in their
 * constructors; a test then changes priorities, activity, input or axis values, advances time with
 * Frames or Seconds, and reads Output() or State(). The order matters, because a change shows in
 * the view once the brain or camera has been stepped. The expected numbers assume 60 frames a
 * second. Blend curves are checked by themselves, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/inputscript/ScriptedInput.h"
#include "support/GameFixture.h"

namespace {

using engine::CameraBlendDefinition;
using engine::CameraBlendStyle;
using engine::CameraBrain;
using engine::FreeLookCamera;
using engine::Vec3;
using engine::VirtualCamera;

// A brain and three cameras: A and B tie at priority 10 (B enabled later), C outranks them but
// starts inactive.
constexpr const char* kRigScene = R"(
objects:
  - name: Main Camera
    components:
      - Camera: {}
      - CameraBrain: {defaultBlend: {style: Linear, time: 1}}
      - ImpulseSource: {defaultVelocity: [0, -1, 0], amplitudeGain: 0.5, frequency: 0, duration: 0.5}
  - name: A
    transform: {position: [0, 0, 0]}
    components: [VirtualCamera: {priority: 10}]
  - name: B
    transform: {position: [10, 0, 0]}
    components: [VirtualCamera: {priority: 10}]
  - name: C
    active: false
    transform: {position: [0, 0, 10]}
    components: [VirtualCamera: {priority: 20, fieldOfView: 30}]
)";

// Each test gets a freshly loaded rig, so priorities, activity and the default blend changed by
// one test don't reach the next. B is live after the first frame, since C starts inactive.
class CameraRigTest : public testing_support::GameFixture {
 protected:
  CameraRigTest() { LoadScene("Rig", kRigScene); }
  CameraBrain& Brain() { return *Object("Main Camera").GetComponent<CameraBrain>(); }
  VirtualCamera& Cam(std::string_view path) { return *Object(path).GetComponent<VirtualCamera>(); }
  // Maps a null live camera to a name so the absence of one can be compared like the rest; no
  // object in the scene may therefore be called "none".
  std::string Live() {
    VirtualCamera* live = Brain().LiveCamera();
    return live ? live->GetGameObject().Name() : "none";
  }
  void Cut() { Brain().SetDefaultBlend({CameraBlendStyle::Cut, 0.0f, {}}); }
};

TEST_F(CameraRigTest, LiveCameraIsTheHighestPriorityActiveOneAndTheLatestActivatedWinsTies) {
  // The last check needs cuts: going from C back to B moves x from 0 to 10, and with the scene's
  // one-second blend the view would still be near C.
  Cut();
  Frames(1);
  EXPECT_EQ(Live(), "B") << "A and B tie; B was enabled later";

  // Off and on without a frame between is enough: the order of activation breaks the tie, not what
  // the brain saw in its last step.
  Object("A").SetActive(false);
  Object("A").SetActive(true);
  Frames(1);
  EXPECT_EQ(Live(), "A") << "activating again wins the tie";

  // A was activated last, but 11 beats 10: activation order counts between equal priorities alone.
  Cam("B").SetPriority(11);
  Frames(1);
  EXPECT_EQ(Live(), "B") << "a priority change counts at once";

  Object("C").SetActive(true);
  Frames(1);
  EXPECT_EQ(Live(), "C");
  // Switches off the component while its object stays active, a different path from SetActive.
  Cam("C").SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Live(), "B") << "a disabled camera is no candidate";

  Object("A").SetActive(false);
  Object("B").SetActive(false);
  Frames(1);
  EXPECT_EQ(Live(), "none");
  EXPECT_NEAR(Brain().Output().position.x, 10.0f, 1e-4f) << "with no live camera the view stays";
}

TEST_F(CameraRigTest, ChangingTheLiveCameraBlendsWithTheDefaultBlendOfThatMoment) {
  // Settles B as the starting view. Without this frame C would be the first live camera and would
  // cut instead of blending.
  Frames(1);
  ASSERT_EQ(Live(), "B");
  EXPECT_FLOAT_EQ(Brain().Output().position.x, 10.0f) << "the first live camera cuts";
  EXPECT_FALSE(Brain().IsBlending());

  Object("C").SetActive(true);
  Frames(1);
  EXPECT_TRUE(Brain().IsBlending());
  EXPECT_NEAR(Brain().Output().position.x, 10.0f, 1e-4f) << "the frame of the change shows where the blend starts";
  Cut();  // written after the change: this blend keeps its own definition
  Seconds(0.5);
  // Halfway through the linear second, the weight is 0.5: x goes from 10 to 0 and z from 0 to 10,
  // so both are near 5. The field of view is midway between 60 and C's 30. The tolerances allow
  // for a frame more or less.
  EXPECT_NEAR(Brain().Output().position.x, 5.0f, 0.2f);
  EXPECT_NEAR(Brain().Output().position.z, 5.0f, 0.2f);
  EXPECT_NEAR(Brain().Output().fieldOfView, 45.0f, 1.0f);
  // 30 frames of the blend remain; one more keeps rounding in the summed time from leaving it
  // unfinished.
  Frames(31);
  EXPECT_FALSE(Brain().IsBlending());
  EXPECT_NEAR(Brain().Output().position.z, 10.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Object("Main Camera").GetComponent<engine::Camera>()->FieldOfView(), 30.0f);

  Object("C").SetActive(false);
  Frames(1);
  EXPECT_FALSE(Brain().IsBlending()) << "the Cut written meanwhile decides this change";
  EXPECT_NEAR(Brain().Output().position.x, 10.0f, 1e-4f);
  const engine::Transform& carried = Object("Main Camera").GetTransform();
  EXPECT_NEAR(carried.Position().x, 10.0f, 1e-4f) << "the brain's object carries the view";
}

TEST_F(CameraRigTest, ManualUpdateModeStepsOnlyOnRequest) {
  Frames(1);
  Brain().SetUpdateMethod(engine::CameraUpdateMethod::ManualUpdate);
  Cut();
  Object("C").SetActive(true);
  // C outranks B, 20 to 10, during both frames, so this shows that the choice of camera waits for
  // the request as well, not just the view.
  Frames(2);
  EXPECT_EQ(Live(), "B");
  Brain().ManualUpdate();
  EXPECT_EQ(Live(), "C");
  EXPECT_NEAR(Brain().Output().position.z, 10.0f, 1e-4f);
}

TEST_F(CameraRigTest, ImpulseShakesTheViewAndDiesAwayOverItsDuration) {
  // Puts the view on B at y = 0, so the heights read below are the shake alone.
  Frames(1);
  auto& shaker = *Object("Main Camera").GetComponent<engine::ImpulseSource>();
  shaker.GenerateImpulse();
  ASSERT_EQ(shaker.Emitted().size(), 1u);
  // The emitted velocity is the source's default; the gain of 0.5 shows up in the view's offset
  // instead.
  EXPECT_EQ(shaker.Emitted()[0].velocity, Vec3(0.0f, -1.0f, 0.0f));
  Frames(1);
  const float first = Brain().Output().position.y;
  EXPECT_LT(first, -0.45f) << "strongest at the start: 0.5 x (1 - 1/30)";
  // 15 more frames make 16 since the impulse: 16/60 s is 0.533 of the 0.5 s duration, which leaves
  // -0.5 x 0.467 = -0.233.
  Seconds(0.25);
  EXPECT_NEAR(Brain().Output().position.y, -0.5f * (1.0f - (16.0f / 60) / 0.5f), 1e-3f) << "dying away evenly";
  // Now 34 frames, about 0.567 s, have passed, which is beyond the duration, so the rig must also
  // have dropped the impulse.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(Brain().Output().position.y, 0.0f);
  EXPECT_EQ(engine::CameraRig::Of(World())->ImpulseCount(), 0u);
}

TEST_F(CameraRigTest, WatchSampleNamesTheLiveCamera) {
  Frames(1);
  engine::TraceRecord sample;
  Brain().AddWatchFields(sample);
  ASSERT_EQ(sample.fields.size(), 1u);
  EXPECT_EQ(sample.fields[0].first, "CameraBrain.live");
  EXPECT_EQ(std::get<std::string>(sample.fields[0].second), "B");
}

TEST(CameraBlendDefinitionTest, StylesShapeTheWeight) {
  // The ease styles are squares and the hard ones cubes: 0.5 squared is 0.25 and 0.5 cubed is
  // 0.125, with the Out styles mirrored to 0.75 and 0.875.
  const struct {
    CameraBlendStyle style;
    float atHalf;
  } cases[] = {{CameraBlendStyle::Linear, 0.5f},   {CameraBlendStyle::EaseInOut, 0.5f}, {CameraBlendStyle::EaseIn, 0.25f},
               {CameraBlendStyle::EaseOut, 0.75f}, {CameraBlendStyle::HardIn, 0.125f},  {CameraBlendStyle::HardOut, 0.875f}};
  for (const auto& c : cases) {
    const CameraBlendDefinition blend{c.style, 1.0f, {}};
    EXPECT_FLOAT_EQ(blend.Weight(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(blend.Weight(0.5f), c.atHalf);
    EXPECT_FLOAT_EQ(blend.Weight(2.0f), 1.0f) << "progress is clamped";
  }
  const CameraBlendDefinition custom{CameraBlendStyle::Custom, 1.0f, {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}}};
  // Custom keys are joined by straight lines: 0.25 lies halfway between the keys (0, 0) and (0.5,
  // 1), which gives 0.5.
  EXPECT_FLOAT_EQ(custom.Weight(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(custom.Weight(0.75f), 1.0f);
  EXPECT_TRUE((CameraBlendDefinition{CameraBlendStyle::Linear, 0.0f, {}}.IsCut())) << "no time is a cut";
}

// A free-look camera orbiting a target at the origin, its heading steered by the input axis.
constexpr const char* kOrbitScene = R"(
objects:
  - name: Target
  - name: Orbit
    components:
      - FreeLookCamera:
          follow: Target
          radius: 4
          pivotOffset: [0, 1.5, 0]
          xAxis: {value: 0, inputName: Look, speed: 90}
          yAxis: {value: 0, speed: 90, min: -10, max: 70, wrap: false}
)";

class FreeLookTest : public testing_support::GameFixture {
 protected:
  FreeLookTest() {
    // The world's input owns the source; the fixture keeps a plain pointer to it, valid as long as
    // that input holds the source.
    script = &World().GetInput().AddSource(std::make_unique<engine::ScriptedInput>());
    LoadScene("Orbit", kOrbitScene);
  }
  FreeLookCamera& Orbit() { return *Object("Orbit").GetComponent<FreeLookCamera>(); }
  engine::ScriptedInput* script = nullptr;
};

TEST_F(FreeLookTest, OrbitsItsFollowTargetAtTheAxesHeadingAndPitch) {
  Frames(1);
  // At heading 0 and pitch 0 the camera sits the radius of 4 behind the pivot, 1.5 above the
  // target, and looks along +z.
  EXPECT_TRUE(engine::Approximately(Orbit().State().position, Vec3(0.0f, 1.5f, -4.0f)));
  EXPECT_TRUE(engine::Approximately(Orbit().GetTransform().Forward(), Vec3(0.0f, 0.0f, 1.0f)));

  // Without an input name the axis no longer reads Look, so the values written next are what the
  // camera uses.
  Orbit().XAxis().inputName.clear();
  Orbit().XAxis().value = 90.0f;
  Orbit().YAxis().value = 90.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(Orbit().YAxis().value, 70.0f) << "pitch is clamped";
  // At 70 degrees the radius splits into about 3.76 up and 1.37 out. Heading 90 looks along +x, so
  // the camera stands at negative x.
  const float down = 4.0f * std::sin(70.0f * std::numbers::pi_v<float> / 180.0f);
  const float out = 4.0f * std::cos(70.0f * std::numbers::pi_v<float> / 180.0f);
  EXPECT_TRUE(engine::Approximately(Orbit().State().position, Vec3(-out, 1.5f + down, 0.0f)));

  Object("Target").GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_NEAR(Orbit().State().position.x, 5.0f - out, 1e-4f) << "keeps to the moving target";
}

TEST_F(FreeLookTest, AxisReadsItsNamedInputOrTheValueCodeWrites) {
  using Moment = engine::ScriptedInput::Moment;
  script->HoldAxis("Look", 1.0f, Moment::Frame(0), Moment::Seconds(0.5));
  Seconds(0.5);
  // The tolerance of 1.6 covers one frame of turning, 90/60 = 1.5 degrees.
  EXPECT_NEAR(Orbit().XAxis().value, 45.0f, 1.6f) << "90 deg/s for half a second";

  Orbit().XAxis().inputName.clear();
  Orbit().XAxis().inputValue = -1.0f;
  Seconds(3.0);
  // 45 - 270 = -225 comes back into range as 135.
  EXPECT_NEAR(Orbit().XAxis().value, 45.0f - 270.0f + 360.0f, 2.0f) << "the heading wraps";
  Orbit().XAxis().inputValue = 0.0f;
  const float held = Orbit().XAxis().value;
  Frames(3);
  EXPECT_FLOAT_EQ(Orbit().XAxis().value, held);
}

// Built on WorldFixture rather than GameFixture, which gives a world without the camera rig.
class CameraRigWithoutSystemTest : public testing_support::WorldFixture {};

TEST_F(CameraRigWithoutSystemTest, CamerasSayTheWorldLacksTheRig) {
  LoadScene("Rig", "objects: [{name: A, components: [VirtualCamera: {}]}]");
  EXPECT_TRUE(log_.Contains("VirtualCamera: the world has no CameraRig (add it with AddStandardSystems before loading scenes); this camera is never shown"));
}

}  // namespace
