/*
 * Checks the helpers in ASMethods and the MinMax range against values worked out by hand. Damp is
 * pure arithmetic and is tested without a world, while the other tests use a fixture that creates
 * transforms in a scene graph or draws from the world's random generator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/hub/ASMethods.h"
#include "game/hub/MinMax.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/SceneGraph.h"
#include "engine/random/Random.h"
#include "support/WorldFixture.h"

namespace {

using game::ASMethods;
using engine::Vec3;

class ASMethodsTest : public testing_support::WorldFixture {
 protected:
  engine::Transform& At(Vec3 p) {
    auto& t = Graph().CreateObject("T").GetTransform();
    t.SetPosition(p);
    return t;
  }
};

// The rule is target + (source - target) * e^(-speed * dt). A dt of ln 2 at speed 1 halves the
// gap, so 2 toward 4 gives 3. A negative speed leaves the source at 2 instead of pushing it away
// from the target.
TEST(Damp, MatchesTheExponentialRule) {
  struct Case {
    float source, target, speed, dt, expected;
  };
  for (const Case& c : {Case{0, 10, 5, 0, 0}, Case{0, 10, 5, 1000, 10}, Case{2, 4, 1, std::log(2.0f), 3},
                        Case{2, 4, -1, 1, 2}}) {
    EXPECT_NEAR(ASMethods::Damp(c.source, c.target, c.speed, c.dt), c.expected, 1e-5f);
  }
  EXPECT_NEAR(ASMethods::Damp(Vec3(2, 0, 4), Vec3(4, 2, 8), 1, std::log(2.0f)).z, 6.0f, 1e-5f);
}

TEST_F(ASMethodsTest, LookAtTurnsAboutTheVerticalOnly) {
  engine::Transform& t = At({0, 0, 0});
  ASMethods::LookAt({0, 5, 5}, t);  // ahead and above: stays level
  EXPECT_LT(engine::Angle(t.Rotation(), engine::Identity()), 1e-3f);
  // With the height dropped, the direction to (3, 4, 0) is plain +X, which is a yaw of 90 degrees.
  ASMethods::LookAt({3, 4, 0}, t);
  EXPECT_LT(engine::Angle(t.Rotation(), engine::Euler(0, 90, 0)), 1e-3f);
  // A target at the transform's own position gives no direction, and the result is the identity
  // rotation, not the 90 degrees left from the step before.
  ASMethods::LookAt(t.Position(), t);
  EXPECT_LT(engine::Angle(t.Rotation(), engine::Identity()), 1e-3f);
}

TEST_F(ASMethodsTest, ClosestPrefersTheFirstOfEqualsAndSkipsEmptyEntries) {
  std::vector<engine::Ref<engine::Transform>> items{nullptr, &At({2, 0, 0}), &At({-2, 0, 0}), &At({5, 0, 0})};
  // Items 1 and 2 are both 2 away from the origin, so the earlier one wins. From x = 4 the
  // distances are 2, 6 and 1, which picks item 3.
  EXPECT_EQ(ASMethods::GetClosestTranfrom(items, Vec3(0)), items[1].Get());
  EXPECT_EQ(ASMethods::GetClosestTranfrom(items, At({4, 0, 0})), items[3].Get());
  EXPECT_EQ(ASMethods::GetClosestTranfrom(std::span<const engine::Ref<engine::Transform>>{}, Vec3(0)), nullptr);

  engine::GameObject& near = Graph().CreateObject("Near");
  near.GetTransform().SetPosition({1, 0, 0});
  engine::GameObject& far = Graph().CreateObject("Far");
  far.GetTransform().SetPosition({9, 0, 0});
  // The far collider is listed first, so returning the first entry would fail.
  std::vector<engine::Ref<engine::Collider>> colliders{far.AddComponent<engine::BoxCollider>(), near.AddComponent<engine::BoxCollider>()};
  EXPECT_EQ(ASMethods::GetClosestTranfrom(colliders, At({0, 0, 0})), &near.GetTransform());
}

TEST_F(ASMethodsTest, AlignOntoItselfChangesNothing) {
  engine::Transform& t = At({1, 2, 3});
  t.SetRotation(engine::Euler(0, 30, 0));
  const auto rotation = t.Rotation();
  ASMethods::Align(t, t);
  EXPECT_EQ(t.Position(), Vec3(1, 2, 3));
  EXPECT_EQ(t.Rotation(), rotation);
}

TEST_F(ASMethodsTest, MinMaxClampsAndDrawsWithinBothEnds) {
  const game::MinMax range(2, 10);
  EXPECT_FLOAT_EQ(range.Clamp(11), 10);
  EXPECT_FLOAT_EQ(range.Clamp(1), 2);
  EXPECT_FLOAT_EQ(range.Clamp(5), 5);
  // A range with equal ends is valid and can only yield that value.
  EXPECT_FLOAT_EQ(game::MinMax(3, 3).RandomValue(World().GetRandom()), 3);
  for (int i = 0; i < 100; ++i) {
    const float v = range.RandomValue(World().GetRandom());
    EXPECT_GE(v, 2);
    EXPECT_LE(v, 10);
  }
  EXPECT_EQ(ASMethods::BoolCondition(true, 1.5f, 2.5f), 1.5f);
}

}  // namespace
