#pragma once
// HandPoser: makes a hand take on the pose of another hierarchy (the pose root, a posed hand
// placed in the scene) while the component is enabled. Data only, like the other IK components;
// the pose root and the enabled switch are part of the object's --watch sample.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class Transform;

class HandPoser : public Component {
 public:
  Ref<Transform> poseRoot;  // none: the hand keeps the animation's pose

  void AddWatchFields(TraceRecord& sample) const override;
  static void Reflect(TypeBuilder<HandPoser>& t);
};

}  // namespace engine
