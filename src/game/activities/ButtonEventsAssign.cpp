#include "game/activities/ButtonEventsAssign.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "game/ui/UIManager.h"

namespace game {

void ButtonEventsAssign::Reflect(engine::TypeBuilder<ButtonEventsAssign>& t) {
  t.field("Button", &ButtonEventsAssign::Button)
      .field("OnButtonClick", &ButtonEventsAssign::OnButtonClick)
      .field("ConditionalEvents", &ButtonEventsAssign::ConditionalEvents)
      .op("AssignEvents", &ButtonEventsAssign::AssignEvents)
      .op("Events", &ButtonEventsAssign::Events)
      .op("AddConditionalEvent", &ButtonEventsAssign::AddConditionalEvent)
      .op("RemoveConditionalEvent", &ButtonEventsAssign::RemoveConditionalEvent);
}
REGISTER_COMPONENT(ButtonEventsAssign);

void ButtonEventsAssign::AssignEvents() {
  if (!Button) {
    if (UIManager* hud = UIManager::Instance(World())) Button = hud->ActionButton;
  }
  engine::Button* button = Button.Get();
  if (!button) return;
  button->GetGameObject().SetActive(true);
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener(this, &ButtonEventsAssign::Events);
}

void ButtonEventsAssign::Events() {
  OnButtonClick.Invoke();
  if (ConditionalTriggerEvents* events = ConditionalEvents.Get()) events->OnEvent();
  if (engine::Button* button = Button.Get()) {
    button->OnClick().RemoveAllListeners();
    button->GetGameObject().SetActive(false);
  }
}

}  // namespace game
