#include "engine/random/Random.h"

#include <algorithm>

namespace engine {
namespace {
constexpr uint32_t kUnitSteps = 1u << 24;  // a float's mantissa: every step is exact
constexpr uint64_t kWordRange = uint64_t{1} << 32;

float LengthSquared(Vec2 p) { return p.x * p.x + p.y * p.y; }
float LengthSquared(Vec3 p) { return p.x * p.x + p.y * p.y + p.z * p.z; }
}  // namespace

// Lemire's multiply-shift with rejection: the high word of word * bound is uniform once the
// low words that would over-represent some results are redrawn.
uint32_t Random::Below(uint64_t bound) {
  const uint64_t rejectBelow = (kWordRange - bound) % bound;
  uint64_t product = static_cast<uint64_t>(engine_()) * bound;
  while ((product & 0xffffffffu) < rejectBelow) {
    product = static_cast<uint64_t>(engine_()) * bound;
  }
  return static_cast<uint32_t>(product >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const int64_t span = int64_t{maxExclusive} - minInclusive;
  return static_cast<int>(minInclusive + static_cast<int64_t>(Below(static_cast<uint64_t>(span))));
}

float Random::Value() { return static_cast<float>(Below(kUnitSteps + 1)) / kUnitSteps; }

// (1 - t) * min + t * max hits both ends exactly and cannot overflow where max - min would.
float Random::Range(float min, float max) {
  const float t = Value();
  const float value = (1.0f - t) * min + t * max;
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

// Rejection from the enclosing square / cube. Braced lists evaluate left to right, so the draws
// keep their order.
Vec2 Random::InsideUnitCircle() {
  for (;;) {
    const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (LengthSquared(p) <= 1.0f) return p;
  }
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (LengthSquared(p) <= 1.0f) return p;
  }
}

}  // namespace engine
