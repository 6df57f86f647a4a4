#pragma once
// splash: the first scene's only logic. Keeps the screen awake for the whole run and, 8 seconds of
// game time after its first frame, replaces everything with the main menu at once.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class splash : public engine::Component {
 public:
  static constexpr const char* kNextScene = "Main Menu";
  static constexpr float kShowSeconds = 8.0f;

  void wait();

  static void Reflect(engine::TypeBuilder<splash>& t);

 protected:
  void Start() override;
};

}  // namespace game
