#pragma once
// ButtonEventsAssign: arms a button (by default the HUD's action button) for one press. Arming
// shows the button and makes this component its only run-time listener; the press runs
// OnButtonClick, then the attached conditional events, then unbinds and hides the button.

#include <string_view>

#include "game/activities/ConditionalTriggerEvents.h"
#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"

namespace engine {
class Button;
}

namespace game {

class ButtonEventsAssign : public engine::Component {
 public:
  engine::Ref<engine::Button> Button;
  engine::EventList OnButtonClick;
  engine::Ref<ConditionalTriggerEvents> ConditionalEvents;

  void AssignEvents();
  void Events();
  // Hides the button, leaving its listeners (a trigger zone's exit does this).
  void HideButton();
  // Shown by AssignEvents and neither pressed nor hidden since.
  bool Armed() const;
  void AddConditionalEvent(ConditionalTriggerEvents* events) { ConditionalEvents = events; }
  void RemoveConditionalEvent() { ConditionalEvents.Reset(); }

  static void Reflect(engine::TypeBuilder<ButtonEventsAssign>& t);

 private:
  void TraceButton(std::string_view event, const engine::Button& button);

  bool armed_ = false;
};

}  // namespace game
