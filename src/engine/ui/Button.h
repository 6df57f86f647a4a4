#pragma once
// Button: runs its click list when pressed.
//
// `onClick` holds the designer-wired calls and the run-time listeners code adds. A press (a
// pointer click through the EventSystem, or Click() from code standing in for one) runs it only
// while the button IsInteractable(). Code that must fire the list regardless invokes OnClick()
// itself.

#include "engine/reflect/EventList.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  EventList& OnClick() { return onClick_; }

  // Presses the button. Returns whether the click list ran.
  bool Click();
  void OnPointerClick(const PointerEventData& data) override;

  static void Reflect(TypeBuilder<Button>& t);

 private:
  void PressFromEvent() { Click(); }  // the designer-facing operation, which has no result

  EventList onClick_;
};

}  // namespace engine
