#pragma once
// The one seedable source of random numbers, so that playthroughs and tests replay exactly.
//
// The generator is std::mt19937, whose output for a given seed the C++ standard fixes bit for
// bit, and every mapping from its 32-bit words to ranges is done here rather than by
// std::uniform_*_distribution (whose algorithms differ between standard libraries). So a seed
// gives the same sequence with every compiler and library. Integer ranges are unbiased
// (multiply-and-reject, no modulo); floats are drawn from 2^24 + 1 evenly spaced steps so both
// ends can come up.
//
// Not for secrets: the sequence is predictable by design. Main thread only.

#include <cstdint>
#include <random>

#include "engine/math/Math.h"

namespace engine {

class Random {
 public:
  static constexpr uint32_t kDefaultSeed = 5489u;

  explicit Random(uint32_t seed = kDefaultSeed) : engine_(seed) {}

  // Restarts the sequence: after Seed(s) the draws equal those of Random(s).
  void Seed(uint32_t seed) { engine_.seed(seed); }

  // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
  // Draws nothing in that case.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [min, max], both ends included; the ends may be given in either order.
  float Range(float min, float max);
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform inside the unit disc / ball (length <= 1).
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();

 private:
  // Uniform in [0, bound); bound >= 1.
  uint32_t Below(uint64_t bound);

  std::mt19937 engine_;
};

}  // namespace engine
