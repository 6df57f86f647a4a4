#pragma once
// load: a loading overlay that hides itself (deactivates its own object) 3 seconds of game time
// after its first frame.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class load : public engine::Component {
 public:
  static constexpr float kShowSeconds = 3.0f;

  void NOW();

  static void Reflect(engine::TypeBuilder<load>& t);

 protected:
  void Start() override;
};

}  // namespace game
