/*
 * Draws random values from a range or limits values to it, using the bounds exactly as they were
 * given.
 */
#include "game/hub/MinMax.h"

#include "engine/random/Random.h"
#include "engine/reflect/Reflection.h"

namespace game {

float MinMax::RandomValue(engine::Random& random) const { return random.Range(min, max); }

// The lower bound is tested first, which matters for reversed bounds: with min 5 and max 2, 3
// gives 5 and 6 gives 2.
float MinMax::Clamp(float value) const {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

void MinMax::Reflect(engine::TypeBuilder<MinMax>& t) {
  t.about("A range of numbers")
      .field("min", &MinMax::min).about("Lower bound")
      .field("max", &MinMax::max).about("Upper bound");
}

}  // namespace game
