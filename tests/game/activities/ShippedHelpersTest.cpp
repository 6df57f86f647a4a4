/*
 * Checks the hospital helpers on the shipped scenes instead of a written one, so a broken path or
 * reference in the shipped data fails here. Each test starts the discharge level, then reads the
 * brief and wheelchair, switches doctors, or puts a foot on a floor collider.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/movement/CharactersManager.h"
#include "game/movement/StepTrigger.h"
#include "game/movement/StepsManager.h"
#include "game/support/ShippedLevel.h"

namespace {

using engine::Vec3;

// The shipped Gameplay and Hospital scenes: the discharge level (4) shows its brief and seats
// the patient in the doctor's wheelchair; the corridor's puddle splashes.
class ShippedHelpersTest : public testing_support::ShippedLevelFixture {
 protected:
  void StartDischarge() {
    StartLevel(4);
    Seconds(1.0);  // the environment loads; the activity starts after 0.5 s
  }
  // Calls the foot's trigger handler with the ground's collider directly, so a step needs neither
  // walking nor a physics contact.
  void StepLeftFootOn(std::string_view ground) {
    auto& foot = *Object("Player/Doctor A/LeftFoot").GetComponent<game::StepTrigger>();
    foot.OnTriggerEnter(*Object(ground).GetComponent<engine::Collider>());
  }
};

TEST_F(ShippedHelpersTest, TheDischargeBriefComesUpAndTheWheelchairShowsWithItsPatient) {
  StartDischarge();
  EXPECT_EQ(Object("HUD/MissionBrief/Label").GetComponent<engine::Text>()->GetText(), "Wheel the patient out");
  EXPECT_EQ(Object("HUD/MissionBrief").GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name, "Up");
  EXPECT_TRUE(Object("Player/Doctor A/WheelChair").ActiveSelf());
  EXPECT_EQ(Object("Player/Doctor A/WheelChair").GetTransform().LocalPosition(), Vec3(0.0f, 0.57f, 0.75f));
  EXPECT_TRUE(Object("Player/Doctor A/WheelChair/Riders/Patient").ActiveSelf());
  // About 8 s after the level start. The brief came up with the activity at about 0.5 s, so its
  // hide 7 s later has passed.
  Seconds(7.0);
  EXPECT_EQ(Object("HUD/MissionBrief").GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name, "Down");
}

TEST_F(ShippedHelpersTest, TheFourDoctorsSwitchAndTheChoiceIsStored) {
  StartDischarge();
  auto& characters = *Object("Characters").GetComponent<game::CharactersManager>();
  characters.ChangePlayerCharacter(3);
  // The chosen doctor becomes the Player's first child, so the order of children changes with each
  // switch and does not match the character index.
  EXPECT_EQ(Object("Player").GetTransform().GetChild(0)->GetGameObject().Name(), "Doctor D");
  EXPECT_TRUE(Object("Player/Doctor D").ActiveSelf());
  EXPECT_FALSE(Object("Player/Doctor A").ActiveSelf());
  EXPECT_EQ(game::ReadPref(World(), game::PrefKeys::PlayerCharacter), 3);
}

TEST_F(ShippedHelpersTest, StepsLeavePrintsOnTheCorridorFloorAndSplashInItsPuddle) {
  StartDischarge();
  auto& steps = *Object("Player").GetComponent<game::StepsManager>();
  Player().SetPosition({0.0f, 0.0f, 5.0f});
  StepLeftFootOn("Floors/Corridor");
  ASSERT_TRUE(steps.Tracks);
  EXPECT_EQ(steps.Tracks->Emissions().size(), 1u);
  // Clears the foot's track flag before its second step, and the wait lets some time pass between
  // the two.
  Object("Player/Doctor A/LeftFoot").GetComponent<game::StepTrigger>()->HasTrack(false);
  Seconds(0.3);
  Player().SetPosition({0.0f, 0.0f, 15.5f});
  StepLeftFootOn("Floors/Puddle");
  ASSERT_TRUE(steps.WaterSplash);
  EXPECT_EQ(steps.WaterSplash->Emissions().size(), 1u);
  // Still one print: the puddle brings a splash and no second track.
  EXPECT_EQ(steps.Tracks->Emissions().size(), 1u);
  const std::string clip = Object("Player/Doctor A/LeftFoot").GetComponent<engine::AudioSource>()->Clip().Path();
  // rfind with position 0 tests for a prefix, so any clip whose path starts this way passes.
  EXPECT_EQ(clip.rfind("sounds/steps/WaterStep", 0), 0u) << clip;
}

}  // namespace
