/*
 * Plays the shipped night round from start to finish through the action button, checking each
 * stage at set times after a press. A press starts an action that takes the player's control and
 * the right hand; animation events then drive its result, and its end arms the next step or
 * completes the round. Waits add up from each press, so changing one shifts every later check in
 * that stage.
 */
#include <gtest/gtest.h>

#include "engine/ik/FullBodyIK.h"
#include "engine/ik/HandPoser.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "game/movement/CharactersManager.h"
#include "game/movement/ControllerInputManager.h"
#include "game/progress/PrefKeys.h"
#include "game/support/ShippedLevel.h"
#include "game/ui/UIManager.h"

namespace {

constexpr std::string_view kRound = "Activities/Night Round";

// The shipped night round: the pulse check and the clipboard, each armed on the action button.
class NightRoundPlaythroughTest : public testing_support::ShippedLevelFixture {
 protected:
  // Every test starts with level 5 already begun; the first wait then gives the button time to be
  // armed.
  NightRoundPlaythroughTest() { StartLevel(5); }
  engine::Button& ActionButton() { return *game::UIManager::Instance(World())->ActionButton; }
  bool Shown() { return ActionButton().GetGameObject().ActiveSelf(); }
  engine::FullBodyIK& Body() { return *Object("Player").GetComponent<engine::FullBodyIK>(); }
  // Each doctor model has its own skeleton and hand, and so its own HandPoser, while the
  // FullBodyIK sits on the Player and is shared.
  engine::Transform& Hand(std::string_view doctor = "Doctor A") {
    return Object("Player/" + std::string(doctor) + "/Hips/Spine/Chest/UpperArm_R/LowerArm_R/Hand_R").GetTransform();
  }
  engine::Transform& At(std::string_view path) { return Object(std::string(kRound) + "/" + std::string(path)).GetTransform(); }
  bool CanControl() { return Object("Player").GetComponent<game::ControllerInputManager>()->CanControl; }
};

TEST_F(NightRoundPlaythroughTest, ThePulseCheckThenTheClipboardCompleteTheRound) {
  Seconds(1.1);
  ASSERT_TRUE(Shown()) << "armed for the pulse check";
  ASSERT_TRUE(ActionButton().Click());
  // 0.6 s after the press the hand is fully on the wrist, and the event at 2.7 s is still to come.
  Seconds(0.6);
  EXPECT_LT(engine::Distance(Player().Position(), At("Patient/Pulse Spot").Position()), 0.01f) << "pinned beside the patient";
  EXPECT_EQ(Body().rightHand.target.Get(), &At("Patient/Wrist"));
  EXPECT_EQ(Body().rightHand.positionWeight, 1.0f);
  const auto& poser = *Hand().GetGameObject().GetComponent<engine::HandPoser>();
  EXPECT_TRUE(poser.Enabled());
  EXPECT_EQ(poser.poseRoot.Get(), &At("Pulse Check/Pulse Pose"));
  EXPECT_FALSE(CanControl());
  EXPECT_FALSE(Shown());

  // 0.6 + 2.2 = 2.8 s after the press, just past the event.
  Seconds(2.2);  // the clip's "PulseTaken" event, 2.7 s in
  EXPECT_TRUE(log_.Contains("Night Round: pulse taken"));
  EXPECT_EQ(Body().rightHand.positionWeight, 0.0f);
  EXPECT_FALSE(poser.Enabled());
  EXPECT_TRUE(CanControl());
  ASSERT_TRUE(Shown()) << "armed again for the clipboard";

  engine::Transform& clipboard = At("Bedside Table/Clipboard");
  ASSERT_TRUE(ActionButton().Click());
  Seconds(0.5);
  EXPECT_EQ(clipboard.Parent(), &At("Bedside Table")) << "not grabbed before the clip's \"Grab\" event";
  // 0.8 s after the second press; the grab falls between 0.5 s and here.
  Seconds(0.3);
  EXPECT_EQ(clipboard.Parent(), &Player()) << "carried as the doctor's child";
  // The clipboard's parent is the Player, not the hand, so its closeness to the hand is checked
  // separately.
  EXPECT_LT(engine::Distance(clipboard.Position(), Hand().Position()), 0.12f) << "in the right hand";
  EXPECT_FALSE(Object("HUD/MissionComplete").ActiveSelf());
  Seconds(0.7);  // "Done" stops the action, and stopping completes the round
  EXPECT_TRUE(Object("HUD/MissionComplete").ActiveSelf());
  // Completing level 5 stores 6 as the unlocked activity.
  EXPECT_EQ(game::ReadPref(World(), game::PrefKeys::UnLockedActivity), 6);
  EXPECT_EQ(clipboard.Parent(), &Player()) << "still carried";
}

// Index 2 selects Doctor C. Doctor A's poser must stay off, which shows that the hand is looked up
// on the selected model.
TEST_F(NightRoundPlaythroughTest, ThePulseIsTakenWithTheSelectedDoctorsHand) {
  Object("Characters").GetComponent<game::CharactersManager>()->ChangePlayerCharacter(2);
  Seconds(1.1);
  ASSERT_TRUE(ActionButton().Click());
  Seconds(0.6);
  const auto& poser = *Hand("Doctor C").GetGameObject().GetComponent<engine::HandPoser>();
  EXPECT_TRUE(poser.Enabled());
  EXPECT_EQ(poser.poseRoot.Get(), &At("Pulse Check/Pulse Pose"));
  EXPECT_FALSE(Hand("Doctor A").GetGameObject().GetComponent<engine::HandPoser>()->Enabled());
  Seconds(2.2);
  EXPECT_FALSE(poser.Enabled()) << "released with the action";
}

}  // namespace
