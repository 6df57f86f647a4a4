#pragma once
// FadeCall: a preset fade request for event lists; Fade() hands Mode, Speed and wait to the
// loaded scenes' fader (nothing happens, and the log says so, without one).

#include "game/flow/FadingMode.h"
#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class FadeCall : public engine::Component {
 public:
  FadingMode Mode = FadingMode::FadeOut;
  float Speed = 1.0f;
  float wait = 1.0f;

  void Fade();

  static void Reflect(engine::TypeBuilder<FadeCall>& t);
};

}  // namespace game
