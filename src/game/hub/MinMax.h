#pragma once
// MinMax: a float range, copied by value. The constructor neither reorders nor validates.

#include "engine/reflect/ReflectFwd.h"

namespace engine {
class Random;
}

namespace game {

class MinMax {
 public:
  MinMax() = default;
  MinMax(float min, float max) : min(min), max(max) {}

  float Min() const { return min; }
  void SetMin(float value) { min = value; }
  float Max() const { return max; }
  void SetMax(float value) { max = value; }
  // Uniform between min and max, both ends included, drawn from `random` (the World's source).
  float RandomValue(engine::Random& random) const;
  float Clamp(float value) const;

  static void Reflect(engine::TypeBuilder<MinMax>& t);

 private:
  float min = 0.0f;
  float max = 0.0f;
};

// Designer-tool limits for a MinMax field, shown as a two-handled slider; no run-time effect.
// Recorded in the reflection table: `.field("m_Range", &T::m_Range).range(MinMaxSliderAttribute(2, 10))`.
struct MinMaxSliderAttribute {
  constexpr MinMaxSliderAttribute(float min, float max) : Min(min), Max(max) {}
  const float Min;
  const float Max;
};

}  // namespace game
