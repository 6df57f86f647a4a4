#pragma once
// GoAwayAtEscapeKey: switches its own object off on the frame the back key is released (not
// while it is held).

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class GoAwayAtEscapeKey : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<GoAwayAtEscapeKey>& t);

 protected:
  void Update() override;
};

}  // namespace game
