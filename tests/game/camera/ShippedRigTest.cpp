/*
 * Checks the shipped camera rig on the triage level: the free-look camera keeps its distance while
 * the player walks, then a focus on the bed takes the view and gives it back.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "game/camera/CameraFocus.h"
#include "game/support/ShippedLevel.h"

namespace {

// The shipped gameplay scene's camera rig, with the player walked along the triage level.
class ShippedRigTest : public testing_support::ShippedLevelFixture {
 protected:
  ShippedRigTest() { StartLevel(3); }
  engine::CameraBrain& Brain() { return *Object("Camera Rig/Main Camera").GetComponent<engine::CameraBrain>(); }
};

TEST_F(ShippedRigTest, TheViewFollowsThePlayerAndTheBedFocusTakesItForAWhile) {
  EXPECT_EQ(Brain().LiveCamera()->GetGameObject().Path(), "Camera Rig/Free Look");
  EXPECT_FALSE(Object("Camera Rig/Bed Focus/Camera").ActiveSelf());
  // The distance is taken from the brain's output, but compared after the walk with the real
  // camera's transform, so the check also covers the output being applied to that camera.
  const float behind = Player().Position().z - Brain().Output().position.z;
  WalkTo(2.0f);
  EXPECT_NEAR(Player().Position().z - Object("Camera Rig/Main Camera").GetTransform().Position().z, behind, 0.05f)
      << "the main camera keeps behind the walking player";

  Object("Camera Rig/Bed Focus").GetComponent<game::CameraFocus>()->Focus();
  Seconds(1);
  EXPECT_EQ(Brain().LiveCamera()->GetGameObject().Path(), "Camera Rig/Bed Focus/Camera");
  // 4.5 s after the call the free-look camera is live again, so this focus must hold for less than
  // that.
  Seconds(3.5);
  EXPECT_EQ(Brain().LiveCamera()->GetGameObject().Path(), "Camera Rig/Free Look");
}

}  // namespace
