/*
 * Forwards an event-list call straight to the click list of Button, and does nothing when the
 * reference is empty. A button armed by ButtonEventsAssign therefore runs its Events and is
 * unbound, as after a tap.
 */
#include "game/activities/ButtonInvoker.h"

#include "engine/reflect/Reflection.h"
#include "engine/ui/Button.h"

namespace game {

void ButtonInvoker::Reflect(engine::TypeBuilder<ButtonInvoker>& t) {
  t.about("Presses a button from an event list")
      .field("Button", &ButtonInvoker::Button).about("The button to press")
      .op("OnClickInvokeButtton", &ButtonInvoker::OnClickInvokeButtton).about("Runs the button's click list as if it had been pressed");
}
REGISTER_COMPONENT(ButtonInvoker);

void ButtonInvoker::OnClickInvokeButtton() {
  if (engine::Button* button = Button.Get()) button->OnClick().Invoke();
}

}  // namespace game
