/*
 * Runs the click list only while the button takes input; pointer clicks and the designer-facing
 * operation both go through Click(), so they share that one check.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/Reflection.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.about("A pressable button that runs its click list")
      .base<Selectable>()
      .field("onClick", &Button::onClick_).about("Runs when the button is pressed")
      .op("Click", &Button::PressFromEvent).about("Presses the button as the player would");
}
REGISTER_COMPONENT(Button);

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick_.Invoke();
  return true;
}

// The result is dropped: the event counts as received even when the button refuses it.
void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace engine
