/*
 * Runs small physics scenes for a fixed number of steps and compares the rigid body's position,
 * velocity and sleep state with values worked out by hand. The fixture's helpers build the scene,
 * a test then writes velocities, forces, constraints or transforms, and Steps or Seconds advances
 * the simulation before the results are read. Written state therefore needs a step to show its
 * effect on motion, while an impulse shows in the velocity at once. One step is 0.02 s, and the
 * expected numbers and tolerances rest on that.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

using engine::Quat;
using engine::RigidbodyConstraints;
using engine::Vec3;

class RigidbodyTest : public PhysicsTest {
 protected:
  // A 40 m floor whose top is at y = 0.
  void Floor() { Box(Make("Floor", Vec3(0, -0.5f, 0)), Vec3(40, 1, 40)); }
  // The radius of 0.5 is what later expectations build on: a ball resting on the floor has its
  // centre at y = 0.5.
  engine::Rigidbody& Ball(Vec3 at, bool gravity = true) {
    engine::GameObject& o = Make("Ball", at);
    Sphere(o, 0.5f);
    return Body(o, gravity);
  }
};

TEST_F(RigidbodyTest, EachPhysicsStepIsOneTickOfTheFixedStep) {
  engine::Rigidbody& ball = Ball(Vec3(0, 100, 0));
  Seconds(1.0);  // 60 frames, 50 steps of 0.02 s
  // Semi-implicit Euler: v = g n dt, y = y0 + g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(ball.velocity.y, -9.81f, 1e-3f);
  // With n = 50 the sum n (n + 1) / 2 is 1275 and dt^2 is 0.0004, so the ball drops about 5.003 m.
  // Running one step per frame instead would give 60 steps and miss both tolerances.
  EXPECT_NEAR(ball.Position().y, 100.0f - 9.81f * 0.0004f * 1275.0f, 1e-3f);
}

TEST_F(RigidbodyTest, FallsOntoTheFloorAndComesToRest) {
  Floor();
  engine::Rigidbody& ball = Ball(Vec3(0, 3, 0));
  Seconds(3.0);
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(ball.velocity), 0.0f, 0.05f);
}

// Capsules against boxes, in both orders of the pair: bodies come to rest on the surfaces and stop
// at walls, to the shapes' margins.
TEST_F(RigidbodyTest, CapsulesAndBoxesRestOnAndStopAtEachOther) {
  Floor();
  const auto capsule = [&](const std::string& name, Vec3 at, engine::CapsuleCollider::Axis axis) -> engine::GameObject& {
    engine::GameObject& o = Make(name, at);
    auto& shape = Add<engine::CapsuleCollider>(o);
    shape.radius = 0.3f;
    shape.height = 1.8f;
    shape.direction = axis;
    // An upright capsule is lifted by half its height, so the object's position is at its feet and
    // a standing one rests at y = 0. The lying ones keep their centre on the object's position and
    // rest at y = 0.3, the radius.
    if (axis == engine::CapsuleCollider::Axis::Y) shape.center = Vec3(0, 0.9f, 0);
    return o;
  };
  engine::Rigidbody& standing = Body(capsule("Standing", Vec3(0, 2, 0), engine::CapsuleCollider::Axis::Y), true);
  // Frozen rotation keeps the capsule from toppling, so the resting height depends on the contact
  // alone.
  standing.constraints = RigidbodyConstraints::FreezeRotation;
  engine::Rigidbody& lying = Body(capsule("Lying", Vec3(4, 2, 0), engine::CapsuleCollider::Axis::X), true);
  lying.constraints = RigidbodyConstraints::FreezeRotation;
  // A crate dropped onto a log lying on the floor: the box comes first in that pair.
  capsule("Log", Vec3(-4, 0.3f, 0), engine::CapsuleCollider::Axis::Z);
  engine::GameObject& crate = Make("Crate", Vec3(-4, 2, 0));
  Box(crate, Vec3(1.0f));
  engine::Rigidbody& crateBody = Body(crate, true);
  crateBody.constraints = RigidbodyConstraints::FreezeRotation;
  // A capsule sliding into a wall whose face is at x = 1.5.
  Box(Make("Wall", Vec3(2, 1, 6)), Vec3(1, 2, 4));
  engine::Rigidbody& slider = Body(capsule("Slider", Vec3(-1, 0, 6), engine::CapsuleCollider::Axis::Y));
  // The frozen height leaves the wall as the thing that stops the slide. At 2 m/s the 2.2 m to
  // contact take about 1.1 s, well inside the 3 s simulated.
  slider.constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
  slider.velocity = Vec3(2, 0, 0);
  Seconds(3.0);

  EXPECT_NEAR(standing.Position().y, 0.0f, 0.03f) << "its feet on the floor";
  EXPECT_NEAR(lying.Position().y, 0.3f, 0.03f) << "its side on the floor";
  // The log's top is at 0.3 + 0.3 = 0.6, and half the crate's 1 m side above that gives 1.1.
  EXPECT_NEAR(crateBody.Position().y, 1.1f, 0.03f) << "on top of the log";
  // The wall's face at 1.5 less the radius of 0.3 gives 1.2.
  EXPECT_NEAR(slider.Position().x, 1.2f, 0.03f) << "its side against the wall";
  for (const engine::Rigidbody* body : {&standing, &lying, &crateBody}) EXPECT_NEAR(glm::length(body->velocity), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, WithoutGravityKeepsItsWrittenVelocity) {
  engine::Rigidbody& ball = Ball(Vec3(0.0f), false);
  ball.velocity = Vec3(1, 2, 0);
  Steps(50);
  // Fifty steps make exactly one second, so the distance covered equals the velocity in numbers.
  EXPECT_NEAR(glm::length(ball.Position() - Vec3(1, 2, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(ball.velocity - Vec3(1, 2, 0)), 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ForcesActForOneStepAndImpulsesAtOnce) {
  engine::Rigidbody& ball = Ball(Vec3(0.0f), false);
  ball.mass = 2.0f;
  ball.AddForce(Vec3(10, 0, 0));
  // Three steps, though the force should count in just the first: 10 / 2 * 0.02 = 0.1 m/s. A force
  // that stayed on would reach 0.3.
  Steps(3);
  EXPECT_NEAR(ball.velocity.x, 10.0f / 2.0f * 0.02f, 1e-5f) << "one step of 5 m/s^2";
  ball.AddForce(Vec3(0, 0, 4), engine::ForceMode::Impulse);
  // Read before any further step: 4 / 2 kg is 2 m/s already.
  EXPECT_NEAR(ball.velocity.z, 2.0f, 1e-6f);
  // These two modes ignore the mass of 2. The z velocity goes from 2 to 3, not 2.5, and y gains 3
  // * 0.02 = 0.06, not 0.03.
  ball.AddForce(Vec3(0, 0, 1), engine::ForceMode::VelocityChange);
  ball.AddForce(Vec3(0, 3, 0), engine::ForceMode::Acceleration);
  Steps(1);
  EXPECT_NEAR(ball.velocity.z, 3.0f, 1e-5f);
  EXPECT_NEAR(ball.velocity.y, 3.0f * 0.02f, 1e-5f);
}

TEST_F(RigidbodyTest, FrozenHeightHoldsEvenWithVerticalVelocityWritten) {
  engine::Rigidbody& ball = Ball(Vec3(0, 2, 0));
  ball.constraints = RigidbodyConstraints::FreezePositionY;
  for (int i = 0; i < 30; ++i) {
    // The upward velocity is written again before each step, because the step clears the frozen
    // component. The sideways part still acts: 30 * 0.02 s at 1 m/s is 0.6 m.
    ball.velocity = Vec3(1, 5, 0);
    Steps(1);
  }
  EXPECT_EQ(ball.Position().y, 2.0f);
  EXPECT_NEAR(ball.Position().x, 0.6f, 1e-4f);
  EXPECT_EQ(ball.velocity.y, 0.0f);

  ball.constraints &= ~RigidbodyConstraints::FreezePositionY;
  // Ten steps from rest fall 9.81 * 0.0004 * 55, about 0.22 m, which clears the 0.05 m threshold.
  Steps(10);
  EXPECT_LT(ball.Position().y, 2.0f - 0.05f) << "the freeze lifted at run time: it falls";
}

// The name becomes the test's suffix, so it must be unique and made of characters gtest accepts;
// rotates picks which branch of expectations runs.
struct PushCase {
  const char* name;
  RigidbodyConstraints constraints;
  bool rotates;
};

class RigidbodyPushTest : public RigidbodyTest, public ::testing::WithParamInterface<PushCase> {};

// A crate dropped half over the edge of a ledge tips over, unless its rotation is frozen.
TEST_P(RigidbodyPushTest, FrozenRotationStaysIdentityWhenPushed) {
  // The ledge ends at x = 0 with its top at y = 0. The crate spans x from -0.2 to 0.8, so its
  // centre lies 0.3 m past the edge and gravity tips it when it lands.
  Box(Make("Ledge", Vec3(-1, -0.5f, 0)), Vec3(2, 1, 2));
  engine::GameObject& crate = Make("Crate", Vec3(0.3f, 1.0f, 0));
  Box(crate, Vec3(1.0f));
  engine::Rigidbody& body = Body(crate, true);
  body.constraints = GetParam().constraints;
  Seconds(2.0);
  if (GetParam().rotates) {
    EXPECT_GT(engine::Angle(crate.GetTransform().Rotation(), engine::Identity()), 10.0f);
  } else {
    const Quat r = crate.GetTransform().Rotation();
    // Exact equality on purpose: a frozen rotation may not pick up even rounding drift from the
    // contact.
    EXPECT_EQ(r, engine::Identity()) << r.x << " " << r.y << " " << r.z << " " << r.w;
    EXPECT_EQ(body.angularVelocity, Vec3(0.0f));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RigidbodyPushTest,
                         ::testing::Values(PushCase{"Free", RigidbodyConstraints::None, true},
                                           PushCase{"FrozenRotation", RigidbodyConstraints::FreezeRotation, false}),
                         [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformNotPhysics) {
  engine::GameObject& lift = Make("Lift", Vec3(0, 0, 5));
  Box(lift, Vec3(1.0f));
  engine::Rigidbody& body = Body(lift, true);
  body.isKinematic = true;
  body.velocity = Vec3(0, 10, 0);
  Steps(20);
  EXPECT_EQ(lift.GetTransform().Position(), Vec3(0, 0, 5)) << "neither gravity nor velocity moves it";
  EXPECT_EQ(body.velocity, Vec3(0.0f));

  lift.GetTransform().SetPosition(Vec3(0, 0, 3));
  // The step lets physics take in the written transform before the ray is cast. The cube's near
  // face is then at 3 - 0.5 = 2.5; at the old place the hit would be at 4.5.
  Steps(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(World(), Vec3(0.0f), Vec3(0, 0, 1), hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_EQ(lift.GetTransform().Position(), Vec3(0, 0, 3));
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByMovePositionPushesDynamicOnes) {
  Floor();
  engine::GameObject& pusher = Make("Pusher", Vec3(-2, 0.5f, 0));
  Box(pusher, Vec3(1.0f));
  Body(pusher).isKinematic = true;
  engine::Rigidbody& ball = Ball(Vec3(0, 0.5f, 0));
  Steps(10);
  for (int i = 0; i < 50; ++i) {
    // The target is absolute and advances 0.04 m a step, or 2 m/s, ending at -2 + 0.04 * 50 = 0.
    // The 1 m gap to the ball closes after 25 steps, so the rest of the loop pushes. The pusher's
    // front face ends at 0.5, which puts the ball's centre near 1.0 or beyond.
    pusher.GetComponent<engine::Rigidbody>()->MovePosition(Vec3(-2 + 0.04f * static_cast<float>(i + 1), 0.5f, 0));
    Steps(1);
  }
  EXPECT_NEAR(pusher.GetTransform().Position().x, 0.0f, 1e-4f);
  EXPECT_GT(ball.Position().x, 0.9f) << "pushed ahead of the pusher";
}

TEST_F(RigidbodyTest, TurningKinematicHoldsTheBodyAndTurningBackReleasesIt) {
  engine::Rigidbody& ball = Ball(Vec3(0, 10, 0));
  Steps(10);
  ball.isKinematic = true;
  // One step passes before the reference height is read, so the hold is measured with the switch
  // already in effect.
  Steps(1);
  const float held = ball.Position().y;
  Steps(20);
  EXPECT_EQ(ball.Position().y, held);
  ball.isKinematic = false;
  Steps(20);
  // Even starting from rest, 20 steps fall 9.81 * 0.0004 * 210, about 0.82 m.
  EXPECT_LT(ball.Position().y, held - 0.5f);
}

TEST_F(RigidbodyTest, ASleepingBodyWakesWhenItsVelocityIsWritten) {
  Floor();
  engine::Rigidbody& ball = Ball(Vec3(0, 0.5f, 0));
  Seconds(5.0);
  // An assertion that ends the test, since waking proves nothing unless the ball was asleep first.
  ASSERT_TRUE(ball.IsSleeping());
  const float x = ball.Position().x;
  ball.velocity = Vec3(3, 0, 0);
  Steps(10);
  EXPECT_FALSE(ball.IsSleeping());
  EXPECT_GT(ball.Position().x, x + 0.3f);
}

TEST_F(RigidbodyTest, WritingTheTransformTeleportsAndKeepsTheVelocity) {
  engine::Rigidbody& ball = Ball(Vec3(0.0f), false);
  ball.velocity = Vec3(1, 0, 0);
  Steps(5);
  ball.GetTransform().SetPosition(Vec3(10, 0, 0));
  Steps(5);
  // Five steps at 1 m/s add 0.1 m to the new place. The jump itself must not be turned into
  // velocity.
  EXPECT_NEAR(ball.Position().x, 10.1f, 1e-4f);
  EXPECT_NEAR(ball.velocity.x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, DisablingTheBodyLeavesItsColliderStaticInPlace) {
  engine::Rigidbody& ball = Ball(Vec3(0, 5, 0));
  Steps(10);
  ball.SetEnabled(false);
  const Vec3 at = ball.Position();
  Steps(10);
  EXPECT_EQ(ball.Position(), at);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(World(), Vec3(0, 20, 0), Vec3(0, -1, 0), hit));
  // The ray from above still meets the top of the sphere, one radius over its centre, so the
  // collider remains although the body count below is zero.
  EXPECT_NEAR(hit.point.y, at.y + 0.5f, 1e-4f);
  EXPECT_EQ(physics_.BodyCount(), 0u);
}

}  // namespace
}  // namespace physics_test
