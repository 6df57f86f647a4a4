#pragma once
// ProbeLine: one ray a character cast during its last Move, as a debug line (green on a hit,
// red on a miss), kept so tests and a frontend can see the probes.

#include "engine/math/Math.h"

namespace game {

struct ProbeLine {
  engine::Vec3 from{0.0f};
  engine::Vec3 to{0.0f};
  bool hit = false;
};

}  // namespace game
