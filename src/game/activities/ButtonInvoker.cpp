#include "game/activities/ButtonInvoker.h"

#include "engine/reflect/Reflection.h"
#include "engine/ui/Button.h"

namespace game {

void ButtonInvoker::Reflect(engine::TypeBuilder<ButtonInvoker>& t) {
  t.field("Button", &ButtonInvoker::Button).op("OnClickInvokeButtton", &ButtonInvoker::OnClickInvokeButtton);
}
REGISTER_COMPONENT(ButtonInvoker);

void ButtonInvoker::OnClickInvokeButtton() {
  if (engine::Button* button = Button.Get()) button->OnClick().Invoke();
}

}  // namespace game
