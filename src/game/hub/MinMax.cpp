#include "game/hub/MinMax.h"

#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"

namespace game {

float MinMax::RandomValue() const { return engine::World::Current().GetRandom().Range(min, max); }

float MinMax::Clamp(float value) const {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

void MinMax::Reflect(engine::TypeBuilder<MinMax>& t) { t.field("min", &MinMax::min).field("max", &MinMax::max); }

}  // namespace game
