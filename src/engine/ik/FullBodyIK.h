#pragma once
// FullBodyIK: a humanoid's hands reaching for targets. Each hand effector has a target transform
// and how strongly the hand takes its position and its rotation, 0 (the animation's) to 1 (the
// target's). Headless runs solve nothing: the component is the data a frontend draws from. The
// weights and targets are part of the object's --watch sample.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class Transform;

struct IKEffector {
  Ref<Transform> target;
  float positionWeight = 0.0f;  // 0..1
  float rotationWeight = 0.0f;  // 0..1
  static void Reflect(TypeBuilder<IKEffector>& t);
};

class FullBodyIK : public Component {
 public:
  IKEffector leftHand;
  IKEffector rightHand;

  void AddWatchFields(TraceRecord& sample) const override;
  static void Reflect(TypeBuilder<FullBodyIK>& t);
};

}  // namespace engine
