#pragma once
// poses: gives the animator on its object a pose number, the integer parameter "pose", on its
// first frame. Designer values 1 to 12 are used as they are; 0 or less, or more than 12, ask for
// a random pose from 1 to 11 (12 is never drawn).

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class poses : public engine::Component {
 public:
  int pose = 0;

  static void Reflect(engine::TypeBuilder<poses>& t);

 protected:
  void Start() override;
};

}  // namespace game
