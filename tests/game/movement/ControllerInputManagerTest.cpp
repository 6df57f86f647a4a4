/*
 * Feeds scripted sticks and buttons to a character's input reader and checks the moves, jumps and
 * run mode that come out. BuildPlayer has to come first: it loads the scene and creates the script
 * that later calls schedule on. Each test then places input relative to the current frame with In,
 * advances frames, and reads the reader's last move or the character's body, grounding and
 * animator.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CharacterFixture.h"
#include "engine/input/Input.h"
#include "engine/inputscript/ScriptedInput.h"
#include "game/movement/ControllerInputManager.h"
#include "game/hub/GameManager.h"

namespace characters_test {
namespace {

using engine::ScriptedInput;
using engine::Vec3;
using Moment = engine::ScriptedInput::Moment;

constexpr std::string_view kHub = "  - name: Hub\n    components: [GameManager: {Player: Doc}]\n";
// Pitched 90 degrees, so the view direction has no horizontal part left once it is flattened.
constexpr std::string_view kCameraDown =
    "  - name: Camera\n    tag: MainCamera\n    transform: {position: [0, 10, 0], rotation: [90, 0, 0]}\n"
    "    components: [CameraBrain: {}]\n";
constexpr std::string_view kCameraTurned =
    "  - name: Camera\n    tag: MainCamera\n    transform: {position: [0, 2, 0], rotation: [20, 90, 0]}\n"
    "    components: [CameraBrain: {}]\n";

class InputTest : public CharacterTest {
 protected:
  // The fragments are pasted as text into the scene's object list, so each must keep its two-space
  // indent. An empty `camera` gives a scene without one. The input system owns the script; script_
  // only borrows it.
  void BuildPlayer(std::string_view camera) {
    Build(Setup().Components("      - ControllerInputManager: {}\n").More(std::string(kHub) + std::string(camera)));
    script_ = &World().GetInput().AddSource(std::make_unique<ScriptedInput>());
    Frames(2);  // the hub's first frame has run Init
  }
  game::ControllerInputManager& Reader() { return *Object("Doc").GetComponent<game::ControllerInputManager>(); }
  // The frame after the next `n`: a step scheduled there is seen by the n-th coming frame.
  Moment In(int n) const { return Moment::Frame(world_->GetTime().FrameCount() + n); }

  ScriptedInput* script_ = nullptr;
};

TEST_F(InputTest, TheHubTakesTheReaderFromThePlayersAnimatorObject) {
  BuildPlayer(kCameraTurned);
  auto* hub = Object("Hub").GetComponent<game::GameManager>();
  // Compared as addresses, so the hub must hold this very reader, not another of the same type.
  EXPECT_EQ(hub->Controls(), static_cast<game::PlayerControls*>(&Reader()));
  EXPECT_EQ(&hub->Player->GetGameObject(), &Object("Doc"));
}

TEST_F(InputTest, WithoutControlEveryFrameSendsZeroAndJumpPressesAreDropped) {
  BuildPlayer(kCameraTurned);
  Reader().CanControl = false;
  script_->HoldAxis("Vertical", 1.0f, In(1), Moment::Never()).Tap(In(1), "Jump").Tap(In(1), "Run");
  Frames(3);
  EXPECT_FLOAT_EQ(Controller().ForwardAmount(), 0.0f);
  EXPECT_TRUE(Controller().IsGrounded());
  EXPECT_FALSE(Reader().RunMode());  // the press was not read either
  Reader().CanControl = true;
  Frames(1);
  EXPECT_TRUE(Controller().IsGrounded());  // no jump was kept for later
  EXPECT_NEAR(Body().velocity.y, 0.0f, 1e-4f);
  // The stick is still held, so a walking move of 0.5 arrives; 1.0 would mean the dropped Run
  // press had been kept.
  EXPECT_NEAR(glm::length(Reader().LastMove()), 0.5f, 1e-5f);
}

TEST_F(InputTest, OnePressSendsOneJumpInItsOwnFrame) {
  BuildPlayer(kCameraTurned);
  script_->Tap(In(1), "Jump");
  Frames(1);
  EXPECT_FLOAT_EQ(Body().velocity.y, 12.0f);
  // The jump is still being blended in, so it shows up as the next state, not the current one.
  EXPECT_EQ(Anim().GetNextAnimatorStateInfo(0).name, "Jump");
}

TEST_F(InputTest, RunTogglesPerPressAndScalesTheStick) {
  BuildPlayer(kCameraTurned);
  // Frame 1 walks (0.5), the press in frame 2 switches to running (1.0), frame 3 has no press and
  // stays running, and the press in frame 4 switches back (0.5).
  script_->HoldAxis("Vertical", 1.0f, In(1), Moment::Never()).Tap(In(2), "Run").Tap(In(4), "Run");
  Frames(1);
  EXPECT_NEAR(glm::length(Reader().LastMove()), 0.5f, 1e-5f);
  Frames(2);
  EXPECT_TRUE(Reader().RunMode());
  EXPECT_NEAR(glm::length(Reader().LastMove()), 1.0f, 1e-5f);
  Frames(1);
  EXPECT_FALSE(Reader().RunMode());
  EXPECT_NEAR(glm::length(Reader().LastMove()), 0.5f, 1e-5f);
}

TEST_F(InputTest, TheStickFollowsTheCameraHeadingFlattened) {
  BuildPlayer(kCameraTurned);  // looking along +X, tilted down
  script_->HoldAxis("Vertical", 1.0f, In(1), Moment::Never());
  Frames(1);
  // The flattened heading is brought back to length 1 before scaling: 1 * 0.5 = 0.5. Without that,
  // the 20 degree tilt would leave cos 20 * 0.5, about 0.47.
  EXPECT_NEAR(Reader().LastMove().x, 0.5f, 1e-5f);
  EXPECT_NEAR(Reader().LastMove().y, 0.0f, 1e-5f);
  EXPECT_NEAR(Reader().LastMove().z, 0.0f, 1e-5f);
}

TEST_F(InputTest, ACameraLookingStraightDownIgnoresTheVerticalStick) {
  BuildPlayer(kCameraDown);
  script_->HoldAxis("Vertical", 1.0f, In(1), Moment::Never()).HoldAxis("Horizontal", 1.0f, In(1), Moment::Never());
  Frames(1);
  // Only the horizontal stick counts, 1 * 0.5 along the camera's right. Normalising the vanished
  // forward vector would bring in NaN or a stray direction.
  EXPECT_NEAR(Reader().LastMove().x, 0.5f, 1e-5f);
  EXPECT_NEAR(Reader().LastMove().z, 0.0f, 1e-5f);
}

TEST_F(InputTest, WithoutACameraTheWarningIsLoggedAndTheWorldAxesServe) {
  BuildPlayer("");
  EXPECT_TRUE(log_.Contains(
      "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for camera-relative controls.",
      engine::LogLevel::Warning));
  script_->HoldAxis("Vertical", 1.0f, In(1), In(2)).Tap(In(1), "Run");
  Frames(1);
  // World forward is +Z, and the Run press already counts in its own frame, hence 1.0 and not 0.5.
  EXPECT_NEAR(Reader().LastMove().z, 1.0f, 1e-5f);
  Frames(1);  // stick released: zero, whatever the run mode
  EXPECT_TRUE(Reader().RunMode());
  EXPECT_EQ(Reader().LastMove(), Vec3(0.0f));
}

}  // namespace
}  // namespace characters_test
