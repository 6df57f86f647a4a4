#pragma once
// Selectable: the part every control (button, slider) shares: whether it takes input.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class Selectable : public Component {
 public:
  // The control's own switch.
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // Whether the control takes input now: its own switch is on, it is enabled on an active object,
  // and no canvas group above it forbids interaction.
  bool IsInteractable() const;

  static void Reflect(TypeBuilder<Selectable>& t);

 protected:
  Selectable() = default;

 private:
  bool interactable_ = true;
};

}  // namespace engine
