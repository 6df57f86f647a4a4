#pragma once
// LookAtIK: turns a character's head toward a target, by a weight from 0 (the animation's
// head) to 1 (fully toward the target). Data only; the weight and target are part of the
// object's --watch sample.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class Transform;

class LookAtIK : public Component {
 public:
  float weight = 0.0f;  // 0..1
  Ref<Transform> target;

  void AddWatchFields(TraceRecord& sample) const override;
  static void Reflect(TypeBuilder<LookAtIK>& t);
};

}  // namespace engine
