#pragma once
// CameraPose: what a camera sees from: a world position, a world rotation (looking along its
// +Z) and a vertical field of view in degrees.

#include "engine/math/Math.h"

namespace engine {

struct CameraPose {
  Vec3 position{0.0f};
  Quat rotation = Identity();
  float fieldOfView = 60.0f;

  // `from` at weight 0, `to` at weight 1; rotations take the short way.
  static CameraPose Mix(const CameraPose& from, const CameraPose& to, float weight);
};

inline CameraPose CameraPose::Mix(const CameraPose& from, const CameraPose& to, float weight) {
  return {from.position + (to.position - from.position) * weight, SlerpUnclamped(from.rotation, to.rotation, weight),
          from.fieldOfView + (to.fieldOfView - from.fieldOfView) * weight};
}

}  // namespace engine
