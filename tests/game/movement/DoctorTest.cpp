/*
 * Runs the character with the shipped animator and grounder files and checks the walking and
 * running speeds and the jump's state sequence they produce. The constructor copies both files
 * into the test's assets and then builds the scene that names them. Tests set the driver's move or
 * jump, let time pass, and read the body and animator.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CharacterFixture.h"

namespace characters_test {
namespace {

// WR_SOURCE_DIR must be set, since a std::string cannot be made from null. A file that fails to
// open yields an empty string, not an error.
std::string Shipped(const std::string& path) {
  std::ifstream in(std::string(std::getenv("WR_SOURCE_DIR")) + "/content/assets/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped doctor on the test floor.
class DoctorTest : public CharacterTest {
 protected:
  DoctorTest() {
    WriteAsset("characters/Doctor/DoctorAnimator.yaml", Shipped("characters/Doctor/DoctorAnimator.yaml"));
    WriteAsset("characters/Doctor/DoctorGrounder.yaml", Shipped("characters/Doctor/DoctorGrounder.yaml"));
    Build(Setup().Animator("characters/Doctor/DoctorAnimator.yaml").Grounder("characters/Doctor/DoctorGrounder.yaml"));
  }
  // Leaves out the vertical part, so rising or falling does not count as speed.
  float Speed() { return glm::length(engine::Vec3{Body().velocity.x, 0.0f, Body().velocity.z}); }
};

TEST_F(DoctorTest, WalksAtOneAndAHalfAndRunsAtFourMetresPerSecond) {
  Driver().move = {0.0f, 0.0f, 0.5f};  // a full stick, walking
  Seconds(2.0);
  EXPECT_EQ(Anim().GetCurrentAnimatorStateInfo(0).name, "Locomotion");
  EXPECT_NEAR(Speed(), 1.5f, 0.1f);
  Driver().move = {0.0f, 0.0f, 1.0f};  // run mode
  Seconds(3.0);
  EXPECT_NEAR(Speed(), 4.0f, 0.2f);
  Driver().move = {0.0f, 0.0f, 0.0f};
  Seconds(1.0);
  EXPECT_EQ(Anim().GetCurrentAnimatorStateInfo(0).name, "Idle");
  EXPECT_NEAR(Speed(), 0.0f, 1e-3f);
}

TEST_F(DoctorTest, AJumpRisesFallsAndLandsBackInIdle) {
  Frames(5);
  Driver().jump = true;
  Frames(20);
  EXPECT_TRUE(Anim().GetBool("Jumping"));
  EXPECT_FALSE(Controller().IsGrounded());
  std::vector<std::string> states;
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    const std::string name(Anim().GetCurrentAnimatorStateInfo(0).name);
    // Keeps a state only when it differs from the last one, so the list records the order of
    // states and not their length; a flicker such as Fall, Land, Fall would show.
    if (states.empty() || states.back() != name) states.push_back(name);
  }
  EXPECT_EQ(states, (std::vector<std::string>{"Jump", "Fall", "Land", "Idle"}));
  EXPECT_FALSE(Anim().GetBool("Jumping"));
  EXPECT_TRUE(Controller().IsGrounded());
  EXPECT_NEAR(Doc().Position().y, 0.0f, 0.02f);
}

}  // namespace
}  // namespace characters_test
