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

}  // namespace
