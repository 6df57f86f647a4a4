#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace {

using namespace engine;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EngineConventions) {
  // Left-handed, Y up, +Z forward: +90 about Y turns forward into right.
  ExpectNear(Euler(0, 90, 0) * kVecForward, kVecRight);
  // +90 about X tips forward down.
  ExpectNear(Euler(90, 0, 0) * kVecForward, {0, -1, 0});
  // Z is applied first, then X, then Y.
  const Quat composed = AngleAxis(30, kVecUp) * AngleAxis(20, kVecRight) * AngleAxis(10, kVecForward);
  EXPECT_LT(Angle(Euler(20, 30, 10), composed), 1e-3f);
  EXPECT_LT(Angle(Euler(EulerAngles(composed)), composed), 1e-3f);
}

TEST(MathTest, LookRotationHandlesDegenerateInput) {
  EXPECT_LT(Angle(LookRotation(kVecForward), Identity()), 1e-3f);
  EXPECT_LT(Angle(LookRotation(kVecZero), Identity()), 1e-3f);
  ExpectNear(LookRotation({3, 0, 0}) * kVecForward, kVecRight);
  // Forward parallel to up still gives a unit rotation that looks along it.
  const Quat up = LookRotation(kVecUp);
  EXPECT_NEAR(glm::length(up), 1.0f, 1e-5f);
  ExpectNear(up * kVecForward, kVecUp);
}

TEST(MathTest, FromToRotationTurnsOneDirectionOntoTheOther) {
  struct Case {
    Vec3 from, to;
  };
  const Case cases[] = {
      {kVecForward, kVecUp},       {{0, 0, -2}, kVecUp},   {kVecRight, {0, 0, 3}},
      {kVecUp, kVecUp},            {kVecUp, {0, -1, 0}},   {kVecRight, {-1, 0, 0}},
      {{1, 2, 3}, {-3, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    const Quat q = FromToRotation(c.from, c.to);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectNear(q * glm::normalize(c.from), glm::normalize(c.to));
  }
  // The smallest turn: a right angle stays a right angle, about the axis square to both.
  EXPECT_LT(Angle(FromToRotation({0, 0, -1}, kVecUp), Euler(90, 0, 0)), 1e-3f);
  EXPECT_LT(Angle(FromToRotation(kVecZero, kVecUp), Identity()), 1e-3f);
}

TEST(MathTest, InterpolationAndMoveToward) {
  EXPECT_LT(Angle(Slerp(Identity(), Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)), 1e-3f);
  EXPECT_LT(Angle(Slerp(Identity(), Euler(0, 90, 0), 2.0f), Euler(0, 90, 0)), 1e-3f);  // clamped
  ExpectNear(MoveTowards(Vec3(0), Vec3(10, 0, 0), 3), {3, 0, 0});
  ExpectNear(MoveTowards(Vec3(0), Vec3(1, 0, 0), 3), {1, 0, 0});
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, -5.0f, 2.0f), -2.0f);
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f)));
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90);
  EXPECT_FLOAT_EQ(SignedAngle(kVecForward, kVecRight, kVecUp), 90);
}

TEST(MathTest, SmoothDampSettlesWithoutOvershootAndTheScalarFormIsOneAxis) {
  for (const float start : {-10.0f, 10.0f}) {
    float x = start, v = 0.0f;
    for (int i = 0; i < 300; ++i) {
      const float next = SmoothDamp(x, 0.0f, v, 0.5f, 1.0f / 60);
      EXPECT_LE(std::abs(next), std::abs(x)) << "from " << start << ", step " << i;
      x = next;
    }
    EXPECT_NEAR(x, 0.0f, 1e-3f) << "from " << start;
  }
  // At most maxSpeed * smoothTime of the distance is taken into account.
  float limitedVelocity = 0.0f, freeVelocity = 0.0f;
  const float limited = SmoothDamp(100.0f, 0.0f, limitedVelocity, 1.0f, 0.1f, 2.0f);
  EXPECT_LT(limited, 100.0f);
  EXPECT_GT(limited, 99.0f);
  EXPECT_LT(SmoothDamp(100.0f, 0.0f, freeVelocity, 1.0f, 0.1f), 99.0f);

  // Along one axis the two forms agree, including a start at the target with either sign of
  // velocity (the drift is symmetric, not cut short on one side).
  struct Case {
    float current, target, velocity;
  };
  for (const Case& c : {Case{3, 7, 0}, Case{7, 3, -2}, Case{5, 5, 4}, Case{5, 5, -4}}) {
    float scalarVelocity = c.velocity;
    Vec3 vectorVelocity(0, 0, c.velocity);
    const float scalar = SmoothDamp(c.current, c.target, scalarVelocity, 0.3f, 0.05f);
    const Vec3 vector = SmoothDamp(Vec3(0, 0, c.current), Vec3(0, 0, c.target), vectorVelocity, 0.3f, 0.05f);
    EXPECT_FLOAT_EQ(scalar, vector.z) << c.current << " -> " << c.target << " at " << c.velocity;
    EXPECT_FLOAT_EQ(scalarVelocity, vectorVelocity.z);
  }
  float up = 4.0f, down = -4.0f;
  EXPECT_FLOAT_EQ(SmoothDamp(5.0f, 5.0f, up, 0.3f, 0.05f) - 5.0f, 5.0f - SmoothDamp(5.0f, 5.0f, down, 0.3f, 0.05f));
}

}  // namespace
