#pragma once
// disable_em: switches its own object off on its first frame.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class disable_em : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<disable_em>& t);

 protected:
  void Start() override { GetGameObject().SetActive(false); }
};

}  // namespace game
