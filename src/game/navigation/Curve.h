#pragma once
// Curve: a designer-filled list of points kept with a scene object; nothing reads it at run time.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class Curve : public engine::Component {
 public:
  std::vector<engine::Vec3> points;
  static void Reflect(engine::TypeBuilder<Curve>& t);
};

}  // namespace game
