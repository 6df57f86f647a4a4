#pragma once
// PathTarget: marks a destination of the guidance line. The mission enables the object of the
// current destination; PathManager.FindPath draws the line to the first active one.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class PathTarget : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<PathTarget>& t);
};

// PathFollow: an empty marker designers place on follow objects.
class PathFollow : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<PathFollow>& t);
};

}  // namespace game
