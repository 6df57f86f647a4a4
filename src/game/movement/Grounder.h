#pragma once
// Grounder: the ground check a character runs each Move, a shared asset under content/assets
// (several characters may use one):
//   Grounder: {PositionSpeed: 15, GroundCheckOffset: [[0, 0, 0.2], [-0.15, 0, -0.1], [0.15, 0, -0.1]]}
// Each offset is a probe start in the character's frame (rotated with it, not scaled).

#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/movement/ProbeLine.h"

namespace engine {
class Transform;
}

namespace game {

struct Grounder {
  bool HandleRotation = false;
  float PositionSpeed = 15.0f;
  float RotationSpeed = 3.0f;
  std::vector<engine::Vec3> GroundCheckOffset;
  bool Debuging = false;

  // Casts the probes down from `m_GroundCheckDistance` above the transform, reaching
  // `m_GroundCheckDistanceOffset` below it, against `GroundMask` (triggers ignored). On a hit the
  // transform's height eases toward the average of the hit heights, the missing probes and the
  // transform's own height counting as its current height; without any hit it is left alone and
  // the result is false. With Debuging every probe is appended to `lines`.
  bool Grounded(engine::Transform& m_Transform, float m_GroundCheckDistance, float m_GroundCheckDistanceOffset,
                engine::LayerMask GroundMask, std::vector<ProbeLine>* lines = nullptr) const;

  static void Reflect(engine::TypeBuilder<Grounder>& t);
};

}  // namespace game
