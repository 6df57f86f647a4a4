#pragma once
// ButtonInvoker: runs a button's click list from an event list, as if it had been tapped
// (designer-set calls and run-time listeners alike).

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {
class Button;
}

namespace game {

class ButtonInvoker : public engine::Component {
 public:
  engine::Ref<engine::Button> Button;
  void OnClickInvokeButtton();
  static void Reflect(engine::TypeBuilder<ButtonInvoker>& t);
};

}  // namespace game
