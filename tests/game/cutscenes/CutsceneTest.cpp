/*
 * Plays two small cutscenes in a full scene and checks what they take over and what they give
 * back. Play on a TimelineController binds the tracks and makes its director the manager's current
 * one. A frame later the activation track switches on the Events object, which brings in cutscene
 * mode: skip button, HUD focus, camera update method, animator and model parenting. The end of the
 * timeline undoes this. The tests depend on that order, so they run a frame between Play and the
 * checks on cutscene mode.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ik/GrounderIK.h"
#include "engine/ui/Button.h"
#include "game/camera/CameraManager.h"
#include "game/cutscenes/TimelineController.h"
#include "game/cutscenes/TimelineHandler.h"
#include "game/cutscenes/TimelineManager.h"
#include "game/support/HubScene.h"
#include "game/ui/UIManager.h"
#include "support/GameFixture.h"

namespace {

using engine::CameraUpdateMethod;
using engine::DirectorState;
using engine::Vec3;
using game::TimelineManager;

// A single idle state is enough, as the tests just look at whether the player's Animator has a
// controller during and after the cutscene.
constexpr std::string_view kBody = R"(AnimatorController:
  clips: [{name: Idle, length: 1}]
  layers: [{name: Base Layer, states: [{name: Idle, clip: Idle}]}]
)";

// Intro walks the player's model 4 m, cuts to its Wide camera and runs its Events object (in
// cutscene mode, skippable) for its 2 s. Outro has one activation track, named neither "Player"
// nor "Camera", and is not skippable.
constexpr std::string_view kIntro = R"(TimelineAsset:
  duration: 2
  tracks:
    - {name: Player, kind: Animation, keys: [{time: 0, position: [0, 0, 0]}, {time: 2, position: [0, 0, 4]}]}
    - {name: Camera, kind: Camera, clips: [{start: 0, end: 2, camera: Cameras/Wide}]}
    - {name: Events, kind: Activation, clips: [{start: 0, end: 2}]}
)";
constexpr std::string_view kOutro = R"(TimelineAsset:
  duration: 1
  tracks:
    - {name: Shown, kind: Activation, clips: [{start: 0, end: 1}]}
)";

// The two models start out in opposite ways: the player's is a child of its handler and the
// patient's is a root object. Entering cutscene mode therefore has to detach one and attach the
// other. The director's asset binds its Events or Shown track here, while Player and Camera are
// left to be bound when Play runs.
constexpr std::string_view kObjects = R"(
  - name: Hub
    components: [GameManager: {Player: Player}]
  - name: Player
    tag: Player
    components:
      - Animator: {controller: cut/Body.yaml}
      - ControllerInputManager: {}
      - CharacterController: {m_Character: Player/Model}
      - TimelineHandler: {m_Character: Player/Model}
    children:
      - name: Model
        components: [Animator: {}]
      - name: Feet
        components: [GrounderIK: {}]
  - name: Patient
    transform: {position: [5, 0, 0]}
    components: [Animator: {}, TimelineHandler: {m_Character: Patient Model}]
  - name: Patient Model
    transform: {position: [6, 0, 0]}
    components: [Animator: {}]
  - name: Main Camera
    components: [Camera: {}, CameraBrain: {}, ImpulseSource: {}]
  - name: Camera Manager
    components:
      - CameraManager: {CameraBrain: Main Camera, MainCamera: Free Look, DefaultCameraShaker: Main Camera}
  - name: Free Look
    components: [FreeLookCamera: {priority: 10, follow: Player}]
  - name: Skip
    components: [Button: {}]
  - name: Cutscenes
    components: [TimelineManager: {SkipButton: Skip}]
  - name: Intro
    active: false
    components:
      - PlayableDirector: {playableAsset: cut/Intro.yaml, bindings: [{track: Events, object: Intro/Events}]}
      - TimelineController: {playableDirector: Intro}
    children:
      - name: Events
        active: false
        components: [TimelineEvents: {SkipAble: true, Cameras: Intro/Cameras, OtherCharacters: [Patient]}]
      - name: Cameras
        active: false
        children:
          - {name: Wide, components: [VirtualCamera: {priority: 0}]}
  - name: Outro
    active: false
    components:
      - PlayableDirector: {playableAsset: cut/Outro.yaml, bindings: [{track: Shown, object: Outro/Events}]}
      - TimelineController: {playableDirector: Outro}
    children:
      - name: Events
        active: false
        components: [TimelineEvents: {}]
)";

class CutsceneTest : public testing_support::GameFixture {
 protected:
  // The assets must be written before the scene that names them is loaded. The one frame lets the
  // components initialise, after which the skip button is already hidden.
  CutsceneTest() {
    WriteAsset("cut/Body.yaml", kBody);
    WriteAsset("cut/Intro.yaml", kIntro);
    WriteAsset("cut/Outro.yaml", kOutro);
    LoadScene("Cut", testing_support::HudScene(kObjects));
    Frames(1);
  }
  TimelineManager& Manager() { return *TimelineManager::Instance(World()); }
  // Works on Intro and Outro while they are still inactive, as Object finds them in that state
  // too.
  void Play(const char* path) { Object(path).GetComponent<game::TimelineController>()->Play(); }
  engine::PlayableDirector& Director(const char* path) { return *Object(path).GetComponent<engine::PlayableDirector>(); }
  engine::CameraBrain& Brain() { return *Object("Main Camera").GetComponent<engine::CameraBrain>(); }
  bool SkipShown() { return Object("Skip").ActiveSelf(); }
  bool HudFocus() { return game::UIManager::Instance(World())->IsFocus(); }
};

TEST_F(CutsceneTest, PlayingTakesTheSceneIntoCutsceneModeAndItsEndHandsEverythingBack) {
  engine::Transform& model = Object("Player/Model").GetTransform();
  engine::Transform& patientModel = Object("Patient Model").GetTransform();
  EXPECT_FALSE(SkipShown()) << "hidden from Init on";
  // LateUpdate differs from both the SmartUpdate expected during the cutscene and the FixedUpdate
  // expected after it, so neither later check can pass merely because nothing changed.
  game::CameraManager::Instance(World())->ChangeCameraUpdateMode(CameraUpdateMethod::LateUpdate);

  Play("Intro");
  // Play makes the bindings at once, so they are read before a frame runs. The Player track gets
  // the model and not the Player root, because the animation moves the model and the root follows.
  EXPECT_EQ(Director("Intro").GetBinding("Player"), &model.GetGameObject());
  EXPECT_EQ(Director("Intro").GetBinding("Camera"), &Object("Main Camera"));
  EXPECT_EQ(Manager().playableDirector(), &Director("Intro"));
  Frames(1);  // the activation track switches the Events object on
  EXPECT_TRUE(Manager().IsTimelinePlaying());
  EXPECT_TRUE(SkipShown());
  EXPECT_TRUE(HudFocus());
  EXPECT_EQ(Brain().UpdateMethod(), CameraUpdateMethod::SmartUpdate);
  EXPECT_EQ(Object("Player").GetComponent<engine::Animator>()->Controller(), nullptr);
  EXPECT_FALSE(Object("Player/Feet").GetComponent<engine::GrounderIK>()->Enabled());
  EXPECT_EQ(model.Parent(), nullptr) << "the player's model goes to the root";
  EXPECT_EQ(patientModel.Parent(), &Object("Patient").GetTransform()) << "a model without a parent goes under its handler";
  EXPECT_TRUE(log_.Contains("Cutscene started: Intro"));

  Seconds(1.0);
  // Wide has priority 0 against Free Look's 10, so it can be live just because the camera track
  // overrides the priorities.
  EXPECT_EQ(Brain().LiveCamera(), Object("Intro/Cameras/Wide").GetComponent<engine::VirtualCamera>());
  // The keys cover 4 m in 2 s, so about 1 s in, the model is near 2 m. The tolerance of 0.1 covers
  // the extra frame run earlier, worth about 0.03 m.
  EXPECT_NEAR(model.Position().z, 2.0f, 0.1f);
  EXPECT_NEAR(Object("Player").GetTransform().Position().z, model.Position().z, 1e-4f) << "the root follows the model";

  // Brings the total to just over 2.1 s, past the 2 s duration.
  Seconds(1.1);
  EXPECT_EQ(Director("Intro").State(), DirectorState::Stopped);
  EXPECT_FALSE(Manager().IsTimelinePlaying());
  EXPECT_FALSE(Object("Intro").ActiveSelf());
  EXPECT_FALSE(SkipShown());
  EXPECT_FALSE(HudFocus());
  EXPECT_EQ(Brain().UpdateMethod(), CameraUpdateMethod::FixedUpdate) << "whatever it was before the cutscene";
  EXPECT_NE(Object("Player").GetComponent<engine::Animator>()->Controller(), nullptr);
  EXPECT_TRUE(Object("Player/Feet").GetComponent<engine::GrounderIK>()->Enabled());
  EXPECT_EQ(model.Parent(), &Object("Player").GetTransform());
  EXPECT_NEAR(model.Position().z, 4.0f, 1e-4f) << "the model stays where the cutscene left it";
  // The root may trail the model by the last frame's movement, about 0.033 m at 2 m per second,
  // hence the wider tolerance than for the model.
  EXPECT_NEAR(Object("Player").GetTransform().Position().z, 4.0f, 0.05f) << "its root, aligned up to the last frame";
  EXPECT_TRUE(log_.Contains("Cutscene ended: Intro"));
}

TEST_F(CutsceneTest, SkipJumpsToATenthBeforeTheEndAndFinishesFromThere) {
  Play("Intro");
  Seconds(0.5);
  Object("Skip").GetComponent<engine::Button>()->OnClick().Invoke();
  // The offset is a float widened to double, which is not exactly -0.1. Comparing with a plain 1.9
  // would fail at this precision.
  EXPECT_DOUBLE_EQ(Director("Intro").Time(), 2.0 + static_cast<double>(-0.1f));
  EXPECT_TRUE(log_.Contains("Cutscene skipped: Intro"));
  // One frame takes the time from 1.9 to about 1.917, still short of 2. The 0.15 s that follow
  // carry it past the end.
  Frames(1);
  EXPECT_TRUE(Manager().IsTimelinePlaying()) << "the end still plays";
  Seconds(0.15);
  EXPECT_FALSE(Manager().IsTimelinePlaying());
  // The skipped stretch costs no movement: the model still ends on the last key at 4 m.
  EXPECT_NEAR(Object("Player/Model").GetTransform().Position().z, 4.0f, 1e-4f);
}

TEST_F(CutsceneTest, ASecondCutsceneBindsOnlyItsOwnTracksAndTakesTheSkipButton) {
  Play("Intro");
  // Lets Intro run out, so that its listener on the skip button is the thing Outro has to replace.
  Seconds(2.1);
  ASSERT_FALSE(Manager().IsTimelinePlaying());

  Play("Outro");
  EXPECT_EQ(Director("Outro").Bindings().size(), 1u) << "no track named Player or Camera: nothing bound";
  Frames(1);
  EXPECT_TRUE(Manager().IsTimelinePlaying());
  EXPECT_FALSE(SkipShown()) << "not SkipAble";
  const double introTime = Director("Intro").Time();
  // Invoking the event directly reaches the listener even though the button is hidden. Outro lasts
  // 1 s, so it jumps to about 0.9, and Intro's unchanged time shows that its listener no longer
  // runs.
  Object("Skip").GetComponent<engine::Button>()->OnClick().Invoke();
  EXPECT_DOUBLE_EQ(Director("Outro").Time(), 1.0 + static_cast<double>(-0.1f));
  EXPECT_DOUBLE_EQ(Director("Intro").Time(), introTime) << "the listener was replaced";
  Seconds(0.2);
  EXPECT_FALSE(Manager().IsTimelinePlaying());
}

// With the handler switched by hand, the manager has no cutscene playing, and the late step takes
// its other path: it pulls the model back instead of moving the root to it.
TEST_F(CutsceneTest, OutsideCutsceneModeAModelAwayFromItsHandlerIsPulledToItsLocalOrigin) {
  engine::Transform& model = Object("Player/Model").GetTransform();
  model.SetPosition({2, 0, 3});
  model.SetRotation(engine::Euler(0.0f, 90.0f, 0.0f));
  Object("Player").GetComponent<game::TimelineHandler>()->IsTimeLine(true);  // not through the manager
  ASSERT_EQ(model.Parent(), nullptr);
  EXPECT_EQ(model.Position(), Vec3(2, 0, 3)) << "detached keeping its world pose";
  Frames(1);  // the late step, with no cutscene playing
  EXPECT_EQ(model.LocalPosition(), Vec3(0.0f));
  // A 90 degree turn about Y is stored as roughly (0, 0.707, 0, 0.707) in x, y, z, w. Clearing y
  // alone removes the turn.
  EXPECT_FLOAT_EQ(model.LocalRotation().y, 0.0f) << "the local rotation keeps only its x, z and w";
  EXPECT_EQ(Object("Player").GetTransform().Position(), Vec3(0.0f)) << "the root is not aligned outside cutscene mode";
}

}  // namespace
