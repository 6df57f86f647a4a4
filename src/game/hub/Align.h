#pragma once
// Align: puts its own object onto a given transform; designers call it from event lists.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class Align : public engine::Component {
 public:
  void AlignTransform(engine::Transform* t);
  static void Reflect(engine::TypeBuilder<Align>& t);
};

}  // namespace game
