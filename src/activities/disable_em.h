#pragma once
// disable_em: switches its own object off on its first frame.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Reflection.h"

namespace game {

class disable_em : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<disable_em>&) {}

 protected:
  void Start() override { GetGameObject().SetActive(false); }
};

}  // namespace game
