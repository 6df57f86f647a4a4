/*
 * Decides whether a control accepts input now, from its own switch and its surroundings.
 */
#include "engine/ui/Selectable.h"

#include "engine/reflect/Reflection.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.field("interactable", &Selectable::interactable_).about("Whether the player can use it");
}

bool Selectable::IsInteractable() const {
  // The canvas groups are consulted last, only when the control's own state allows input.
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::InteractableOf(GetGameObject());
}

}  // namespace engine
