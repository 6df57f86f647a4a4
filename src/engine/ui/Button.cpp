#include "engine/ui/Button.h"

#include "engine/reflect/Reflection.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.base<Selectable>().field("onClick", &Button::onClick_).op("Click", &Button::PressFromEvent);
}
REGISTER_COMPONENT(Button);

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick_.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace engine
