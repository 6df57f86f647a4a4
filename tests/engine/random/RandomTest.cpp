#include "engine/random/Random.h"

#include <cfloat>
#include <climits>
#include <set>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Pinned values: a change here means every recorded playthrough and seeded test replays
// differently. The first integers can be checked by hand from std::mt19937(42)'s first words
// (1608637542, 3421126067, ...): floor(word * 100 / 2^32).
TEST(Random, ASeedGivesTheSameSequenceEverywhere) {
  Random random(42);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(random.Range(0, 100));
  EXPECT_EQ(ints, (std::vector<int>{37, 79, 95, 18, 73, 77}));

  const float values[] = {0.598658502f, 0.596850157f, 0.156018615f, 0.445832729f};
  for (float expected : values) EXPECT_EQ(random.Value(), expected);
  const float ranged[] = {-0.979053736f, -1.52524519f, -1.93368483f, 1.97767687f};
  for (float expected : ranged) EXPECT_EQ(random.Range(-2.5f, 7.25f), expected);
  const int wide[] = {1572714582, -714216077, 434285666};
  for (int expected : wide) EXPECT_EQ(random.Range(INT_MIN, INT_MAX), expected);

  const Vec2 circle = random.InsideUnitCircle();
  EXPECT_EQ(circle, Vec2(-0.714266419f, 0.416145205f));
  const Vec3 sphere = random.InsideUnitSphere();
  EXPECT_EQ(sphere, Vec3(0.234963059f, -0.391515493f, 0.223306298f));
}

TEST(Random, SeedRestartsTheSequence) {
  Random fresh(42);
  Random reseeded(7);
  for (int i = 0; i < 10; ++i) reseeded.Value();
  reseeded.Seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(reseeded.Range(0, 1000), fresh.Range(0, 1000));
}

TEST(Random, EmptyAndSingleIntegerRanges) {
  struct Case {
    int min;
    int max;
    int expected;
  };
  const Case cases[] = {
      {5, 5, 5},   {5, 3, 5},   {0, 1, 0}, {-1, 0, -1}, {INT_MAX - 1, INT_MAX, INT_MAX - 1},
      {INT_MIN, INT_MIN + 1, INT_MIN},     {INT_MAX, INT_MIN, INT_MAX},
  };
  Random random(1);
  for (const auto& c : cases) {
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(random.Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
    }
  }
  // An empty range consumes nothing, so it does not shift later draws.
  Random a(9);
  Random b(9);
  a.Range(3, 3);
  EXPECT_EQ(a.Value(), b.Value());
}

TEST(Random, IntegerRangesReachBothEndsAndNoFurther) {
  Random random(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(random.Range(-3, 3));
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

// With modulo mapping, a span of 3 * 2^30 would give its lowest third twice the share of the
// rest (half of all draws instead of a third).
TEST(Random, LargeIntegerRangesAreUnbiased) {
  Random random(11);
  const int min = INT_MIN;
  const int max = static_cast<int>(int64_t{INT_MIN} + 3 * (int64_t{1} << 30));
  const int firstThirdEnd = static_cast<int>(int64_t{INT_MIN} + (int64_t{1} << 30));
  int inFirstThird = 0;
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) {
    const int v = random.Range(min, max);
    ASSERT_GE(v, min);
    ASSERT_LT(v, max);
    if (v < firstThirdEnd) ++inFirstThird;
  }
  EXPECT_NEAR(static_cast<double>(inFirstThird) / draws, 1.0 / 3.0, 0.02);
}

// The seeds and positions were found by search: there the draw is the top (bottom) step.
TEST(Random, FloatRangesIncludeBothEnds) {
  struct Case {
    uint32_t seed;
    int drawsBefore;
    float min;
    float max;
    float expected;
  };
  const Case cases[] = {
      {10694, 743, -2.5f, 7.25f, 7.25f},
      {13406, 194, -2.5f, 7.25f, -2.5f},
      {10694, 743, 7.25f, -2.5f, -2.5f},  // ends given the other way round
      {10694, 743, 0.0f, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    Random random(c.seed);
    for (int i = 0; i < c.drawsBefore; ++i) random.Value();
    EXPECT_EQ(random.Range(c.min, c.max), c.expected) << "seed " << c.seed;
  }
}

TEST(Random, FloatDrawsStayInsideTheirRange) {
  struct Case {
    float min;
    float max;
  };
  const Case cases[] = {{0.0f, 1.0f}, {-0.1f, 0.3f}, {3.5f, 3.5f}, {5.0f, -5.0f},
                        {-FLT_MAX, FLT_MAX}, {1e-30f, 2e-30f}};
  Random random(5);
  for (const auto& c : cases) {
    const float lo = std::min(c.min, c.max);
    const float hi = std::max(c.min, c.max);
    for (int i = 0; i < 2000; ++i) {
      const float v = random.Range(c.min, c.max);
      ASSERT_TRUE(v >= lo && v <= hi) << v << " outside " << c.min << ".." << c.max;
    }
  }
  for (int i = 0; i < 2000; ++i) {
    ASSERT_LE(glm::length(random.InsideUnitCircle()), 1.0f);
    ASSERT_LE(glm::length(random.InsideUnitSphere()), 1.0f);
  }
}

}  // namespace
}  // namespace engine
