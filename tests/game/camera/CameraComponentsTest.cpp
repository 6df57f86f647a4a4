/*
 * Tests the camera components on a hub scene with a full rig: a focus shot that takes the view and
 * the controls and gives them back, look axes, manager calls, and a camera that binds itself to
 * the player. CameraFocus works in steps spread over frames, so the tests advance frame by frame
 * and watch priority, live camera, blend, controls and HUD together. Its start and end events are
 * seen through a Recorder, by a named call and by a counter. The last test loads its camera scene
 * before the hub, so the player appears later than the component looking for it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/inputscript/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "game/camera/CameraFocus.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraUpdateChanger.h"
#include "game/movement/ControllerInputManager.h"
#include "game/hub/GameManager.h"
#include "game/support/HubScene.h"
#include "game/ui/UIManager.h"
#include "support/GameFixture.h"
#include "support/Recorder.h"

namespace {

using engine::CameraBlendStyle;
using game::CameraFocus;
using Moment = engine::ScriptedInput::Moment;

// The camera rig of a gameplay scene: brain and shaker on the real camera, the free-look camera
// on the player, one focus camera (left active: the focus deactivates it) and its CameraFocus
// reporting to a recorder.
constexpr const char* kRig = R"(
  - name: Main Camera
    components:
      - Camera: {}
      - CameraBrain: {}
      - ImpulseSource: {}
  - name: Camera Manager
    components:
      - CameraManager: {CameraBrain: Main Camera, MainCamera: Free Look, DefaultCameraShaker: Main Camera}
  - name: Free Look
    components:
      - FreeLookCamera: {priority: 10, follow: Player, xAxis: {inputName: Mouse X}, yAxis: {inputName: Mouse Y}}
  - name: Focus Camera
    transform: {position: [0, 5, 0]}
    components: [VirtualCamera: {priority: 0}]
  - name: Focus
    components:
      - CameraFocus:
          VirtualCameraFocus: Focus Camera
          On_VirtualCameraFocus_Start: [{target: Events, call: Recorder.Ping}]
          On_VirtualCameraFocus_End: [{target: Events, call: Recorder.SetCount, arg: 1}]
  - name: Events
    components: [Recorder: {Label: Events}]
)";

class CameraComponentsTest : public testing_support::GameFixture {
 protected:
  CameraComponentsTest() {
    // Recorded calls are static and would carry over from the test before, making StartFired true
    // too early.
    testing_support::Recorder::Calls().clear();
    // The input system owns the source; the fixture only keeps a pointer to it.
    script = &World().GetInput().AddSource(std::make_unique<engine::ScriptedInput>());
    LoadScene("Rig", testing_support::HubScene(kRig));
    Frames(1);
  }
  CameraFocus& Focus() { return *Object("Focus").GetComponent<CameraFocus>(); }
  engine::VirtualCamera& FocusCamera() { return *Object("Focus Camera").GetComponent<engine::VirtualCamera>(); }
  engine::CameraBrain& Brain() { return *Object("Main Camera").GetComponent<engine::CameraBrain>(); }
  engine::FreeLookCamera& FreeLook() { return *Object("Free Look").GetComponent<engine::FreeLookCamera>(); }
  bool CanControl() { return Object("Player").GetComponent<game::ControllerInputManager>()->CanControl; }
  // True while a focus has the HUD hidden.
  bool HudFocus() { return game::UIManager::Instance(World())->IsFocus(); }
  bool StartFired() {
    const auto& calls = testing_support::Recorder::Calls();
    return std::ranges::find(calls, "Events.Ping") != calls.end();
  }
  // The end event sets Count to 1 instead of adding to it, so a test that wants to see a second
  // end must put Count back to 0 first.
  bool EndFired() { return Object("Events").GetComponent<testing_support::Recorder>()->Count == 1; }
  // Checks the object and the brain together, since an active camera with a lower priority is not
  // the live one.
  bool FocusLive() { return Object("Focus Camera").ActiveSelf() && Brain().LiveCamera() == &FocusCamera(); }
  // Runs frames until `done`, at most `limit`; returns how many ran.
  template <class F>
  int FramesUntil(F done, int limit = 1000) {
    // The condition is tested before the first frame, so the result is 0 if it already holds. A
    // result equal to the limit can mean that it did not come true.
    int count = 0;
    while (!done() && count < limit) {
      Frames(1);
      ++count;
    }
    return count;
  }
  engine::ScriptedInput* script = nullptr;
};

// Follows one focus through its steps: live after one frame, start event one frame later, end
// blend after 5 s, release 0.1 s after that, then controls, HUD and end event one more frame on.
TEST_F(CameraComponentsTest, FocusWithDefaultsRunsItsTimelineFrameByFrame) {
  EXPECT_FALSE(Object("Focus Camera").ActiveSelf()) << "deactivated on the CameraFocus's first frame";
  EXPECT_EQ(Brain().LiveCamera(), &FreeLook());

  Focus().Focus();
  EXPECT_FALSE(Object("Focus Camera").ActiveSelf()) << "a wait of 0 s resumes next frame";
  Frames(1);
  EXPECT_TRUE(FocusLive());
  // One above the free-look camera's 10, which is what makes the focus camera win.
  EXPECT_EQ(FocusCamera().Priority(), 11);
  EXPECT_TRUE(Brain().IsBlending());
  EXPECT_EQ(Brain().ActiveBlend().style, CameraBlendStyle::EaseInOut);
  EXPECT_FLOAT_EQ(Brain().ActiveBlend().time, 2.0f);
  EXPECT_FALSE(CanControl());
  EXPECT_TRUE(HudFocus());
  EXPECT_FALSE(StartFired());
  Frames(1);
  EXPECT_TRUE(StartFired()) << "one frame after going live";

  // Marks the default blend so the moment the end blend is written shows.
  Brain().SetDefaultBlend({CameraBlendStyle::Cut, 0.0f, {}});
  const int toEndBlend = FramesUntil([&] { return Brain().DefaultBlend().style == CameraBlendStyle::EaseInOut; });
  // 5 s at 60 frames per second are 300 frames; one frame either way is allowed for rounding.
  EXPECT_NEAR(toEndBlend, 300, 1) << "FocusTimer of 5 s";
  EXPECT_TRUE(FocusLive());
  const int toRelease = FramesUntil([&] { return !Object("Focus Camera").ActiveSelf(); });
  EXPECT_NEAR(toRelease, 6, 1) << "0.1 s later";
  EXPECT_EQ(FocusCamera().Priority(), 0);
  EXPECT_EQ(Brain().LiveCamera(), &FreeLook());
  EXPECT_TRUE(Brain().IsBlending()) << "back to the free-look camera with the end blend";
  // The camera is released one frame before the controls return and the end event fires.
  EXPECT_FALSE(CanControl());
  EXPECT_FALSE(EndFired());
  Frames(1);
  EXPECT_TRUE(CanControl());
  EXPECT_FALSE(HudFocus());
  EXPECT_TRUE(EndFired());
  EXPECT_TRUE(Object("Focus").ActiveSelf()) << "the automatic end leaves the CameraFocus active";
}

TEST_F(CameraComponentsTest, OnControlsFalseLeavesTheControlsOffAndTheHudHidden) {
  Focus().OnControls = false;
  Focus().Focus();
  // Longer than the whole automatic run of about 5.1 s, so the end step has passed.
  Seconds(6);
  EXPECT_TRUE(EndFired());
  EXPECT_FALSE(CanControl());
  EXPECT_TRUE(HudFocus());
}

TEST_F(CameraComponentsTest, EndManuallyHoldsTheFocusUntilFocusEnd) {
  Focus().EndManually = true;
  Focus().Focus();
  // Well past the 5.1 s at which the automatic end would have finished.
  Seconds(8);
  EXPECT_TRUE(FocusLive()) << "held past FocusTimer";
  EXPECT_FALSE(EndFired());
  EXPECT_FALSE(CanControl());

  // The release happens inside the call itself, while the event, the controls and the HUD follow
  // on the next frame.
  Focus().FocusEnd();
  EXPECT_FALSE(Object("Focus Camera").ActiveSelf()) << "released at once";
  EXPECT_EQ(FocusCamera().Priority(), 0);
  Frames(1);
  EXPECT_TRUE(EndFired());
  EXPECT_TRUE(CanControl());
  EXPECT_FALSE(HudFocus());
  // Unlike the automatic end, the manual one also switches off the CameraFocus object, by default.
  EXPECT_FALSE(Object("Focus").ActiveSelf()) << "DisableAtEnd";
}

// The end step must not depend on a focus having started: event, controls and DisableAtEnd behave
// as after a real one.
TEST_F(CameraComponentsTest, FocusEndWithoutAFocusStillRunsTheEndStep) {
  for (const bool disableAtEnd : {true, false}) {
    SCOPED_TRACE(disableAtEnd);
    // Each pass starts from the same state. The object is switched on again because the first pass
    // turns it off, and the controls are taken away so that giving them back can be seen.
    Object("Focus").SetActive(true);
    Object("Events").GetComponent<testing_support::Recorder>()->Count = 0;
    game::GameManager::Instance(World())->SetControlls(false);
    Focus().DisableAtEnd = disableAtEnd;
    Focus().FocusEnd();
    Frames(1);
    EXPECT_FALSE(Object("Focus Camera").ActiveSelf());
    EXPECT_TRUE(EndFired());
    EXPECT_TRUE(CanControl());
    EXPECT_EQ(Object("Focus").ActiveSelf(), !disableAtEnd);
  }
}

// An end event that chains into something holding the controls (a dialogue, a second focus) must
// keep them held after the automatic end, which gives the controls back before its event; the
// manual end gives them back after its event, so the event's choice is overwritten.
TEST_F(CameraComponentsTest, TheAutomaticEndGivesTheControlsBackBeforeItsEventTheManualEndAfter) {
  // Added beside the scene's own end call, and it stays in place for both halves of the test.
  Focus().On_VirtualCameraFocus_End.AddListener([&] { game::GameManager::Instance(World())->SetControlls(false); });
  Focus().Focus();
  Seconds(6);
  ASSERT_TRUE(EndFired());
  EXPECT_FALSE(CanControl()) << "the end event's control-off stands";

  // Without this reset the count of the first end would satisfy the EndFired check of the second.
  Object("Events").GetComponent<testing_support::Recorder>()->Count = 0;
  Focus().EndManually = true;
  Focus().Focus();
  // With EndManually set the focus is still held after 6 s, so the end comes from FocusEnd and not
  // from the timer.
  Seconds(6);
  Focus().FocusEnd();
  Frames(1);
  ASSERT_TRUE(EndFired());
  EXPECT_TRUE(CanControl()) << "FocusEnd restores the controls after its event";
}

TEST_F(CameraComponentsTest, LookAxesSteerTheFreeLookCameraOnlyWhileThePlayerHasControl) {
  EXPECT_TRUE(FreeLook().XAxis().inputName.empty()) << "Init leaves the axes to the look input";
  EXPECT_TRUE(FreeLook().YAxis().inputName.empty());
  // Both axes are held for the whole test, so whatever stops the camera later is the loss of
  // control and not the input.
  script->HoldAxis(game::CameraManager::kLookX, 1.0f, Moment::Frame(0), Moment::Never());
  script->HoldAxis(game::CameraManager::kLookY, 1.0f, Moment::Frame(0), Moment::Never());
  // Gives the held axes time to reach the camera before the first values are taken.
  Frames(2);
  const float heading = FreeLook().XAxis().value;
  const float pitch = FreeLook().YAxis().value;
  Frames(10);
  EXPECT_GT(FreeLook().XAxis().value, heading);
  EXPECT_GT(FreeLook().YAxis().value, pitch);

  game::GameManager::Instance(World())->SetControlls(false);
  // The held values are read one frame after the controls go off, so the frame of the switch
  // itself does not count as movement.
  Frames(1);
  const float heldHeading = FreeLook().XAxis().value;
  const float heldPitch = FreeLook().YAxis().value;
  Frames(10);
  EXPECT_FLOAT_EQ(FreeLook().XAxis().value, heldHeading);
  EXPECT_FLOAT_EQ(FreeLook().YAxis().value, heldPitch);
  // The input is set to zero as well, so no old value is left to keep the camera turning.
  EXPECT_FLOAT_EQ(FreeLook().XAxis().inputValue, 0.0f);
}

// Each manager call is checked on the component it should reach: the free-look heading, the
// impulse source on the real camera, and the brain's update method.
TEST_F(CameraComponentsTest, ManagerOperationsReachTheRig) {
  auto& manager = *game::CameraManager::Instance(World());
  EXPECT_EQ(manager.Camera(), Object("Main Camera").GetComponent<engine::Camera>());
  EXPECT_EQ(manager.Controller(), Object("Player").GetComponent<game::ControllerInputManager>());

  manager.CameraRotateTo(135.0f);
  EXPECT_FLOAT_EQ(FreeLook().XAxis().value, 135.0f);
  manager.Shake();
  const auto& emitted = Object("Main Camera").GetComponent<engine::ImpulseSource>()->Emitted();
  // One Shake gives exactly one impulse, pointing straight down with length 1.
  ASSERT_EQ(emitted.size(), 1u);
  EXPECT_EQ(emitted[0].velocity, engine::Vec3(0.0f, -1.0f, 0.0f));

  // The component is added at run time, so the mode is set in code before the call applies it to
  // the brain.
  auto& changer = *Object("Events").AddComponent<game::CameraUpdateChanger>();
  changer.m_UpdateMethod = engine::CameraUpdateMethod::ManualUpdate;
  changer.ChangeCameraUpdateMode();
  EXPECT_EQ(Brain().UpdateMethod(), engine::CameraUpdateMethod::ManualUpdate);
}

// A free-look camera that binds itself to the player, in a scene loaded before the hub's.
class CameraTargetSetPlayerTest : public testing_support::GameFixture {};

// The target is the model the player's CharacterController names; a player without one is
// followed by its root, with a warning.
TEST_F(CameraTargetSetPlayerTest, BindsToThePlayersModelOnTheFirstFrameTheHubIsFound) {
  // One shape of player: the text added below its Animator, the object the camera should then
  // follow, and whether the fallback to the root is logged.
  struct Case {
    const char* what;
    std::string player;  // further components and the children of the Player
    const char* target;
    bool warned;
  };
  // Indented to continue the Player entry, so it can follow the component lines or stand alone
  // after the Animator.
  const std::string model = "    children: [{name: Model, components: [Animator: {}]}]\n";
  const Case cases[] = {
      {"model named", "      - CharacterController: {m_Character: Player/Model}\n" + model, "Player/Model", false},
      {"no model named", "      - CharacterController: {}\n" + model, "Player", true},
      {"no controller", model, "Player", true},
  };
  for (const Case& c : cases) {
    LoadScene("Cameras", R"(
objects:
  - name: Orbit
    components:
      - VirtualCamera: {}
      - CameraTargetSetPlayer: {}
)");
    // With no hub loaded yet, the component has to get through several frames without a target and
    // go on looking.
    Frames(3);
    auto& orbit = *Object("Orbit").GetComponent<engine::VirtualCamera>();
    EXPECT_EQ(orbit.Follow(), nullptr) << c.what;
    WriteScene("Hub", R"(objects:
  - name: Hub
    components: [GameManager: {Player: Player}]
  - name: Player
    components:
      - Animator: {}
)" + c.player);
    // Loaded additively, so the camera scene and its Orbit stay and the search carries on from
    // there.
    World().Scenes().LoadSceneNow("Hub", engine::LoadMode::Additive);
    // Drops earlier messages, including a warning from the case before, so the check below sees
    // just the binding frame.
    log_.Clear();
    EXPECT_EQ(orbit.Follow(), nullptr) << c.what << ": looks again only in the next frame";
    Frames(1);
    EXPECT_EQ(orbit.Follow(), &Object(c.target).GetTransform()) << c.what;
    EXPECT_EQ(orbit.LookAt(), &Object(c.target).GetTransform()) << c.what;
    // Compared with the expected flag, so a warning for a player that does name a model fails as
    // much as a missing one.
    EXPECT_EQ(log_.Contains("CameraTargetSetPlayer: the player Player has no CharacterController with an m_Character; following its root",
                            engine::LogLevel::Warning),
              c.warned)
        << c.what;
  }
}

}  // namespace
