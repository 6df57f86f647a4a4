#include "game/hub/MinMax.h"

#include "engine/random/Random.h"
#include "engine/reflect/Reflection.h"

namespace game {

float MinMax::RandomValue(engine::Random& random) const { return random.Range(min, max); }

float MinMax::Clamp(float value) const {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

void MinMax::Reflect(engine::TypeBuilder<MinMax>& t) { t.field("min", &MinMax::min).field("max", &MinMax::max); }

}  // namespace game
