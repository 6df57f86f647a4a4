#pragma once
// GrounderIK: how strongly a character's feet are planted on the ground under them, 0 (not at
// all) to 1 (fully). The character controller writes the weight; a frontend draws it. Headless
// runs solve nothing: the component is the data only. Its enabled switch is the Component's.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class GrounderIK : public Component {
 public:
  float weight = 1.0f;  // 0..1

  static void Reflect(TypeBuilder<GrounderIK>& t);
};

}  // namespace engine
