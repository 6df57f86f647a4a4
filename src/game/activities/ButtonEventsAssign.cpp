/*
 * Arming and pressing form a cycle around one shared button. AssignEvents picks the button, shows
 * it, replaces its run-time listeners with Events and sets armed_; the press then lands in Events,
 * which runs the lists and takes the arming down again. HideButton clears only the flag and the
 * visibility, so Armed combines the flag with the button's actual state.
 */
#include "game/activities/ButtonEventsAssign.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "game/ui/UIManager.h"

namespace game {

void ButtonEventsAssign::Reflect(engine::TypeBuilder<ButtonEventsAssign>& t) {
  t.about("Arms a button (the HUD's action button by default) to run its events once when pressed")
      .field("Button", &ButtonEventsAssign::Button).about("The button to arm; when empty, the HUD's action button")
      .field("OnButtonClick", &ButtonEventsAssign::OnButtonClick).about("Runs when the armed button is pressed")
      .field("ConditionalEvents", &ButtonEventsAssign::ConditionalEvents).about("Conditional events attached at run time; fired after OnButtonClick")
      .op("AssignEvents", &ButtonEventsAssign::AssignEvents).about("Shows the button and makes its press run this component's events")
      .op("Events", &ButtonEventsAssign::Events).about("The press: runs the events, then hides and unbinds the button")
      .op("AddConditionalEvent", &ButtonEventsAssign::AddConditionalEvent).about("Attaches the given conditional events, replacing any earlier ones")
      .op("RemoveConditionalEvent", &ButtonEventsAssign::RemoveConditionalEvent).about("Detaches the conditional events");
}
REGISTER_COMPONENT(ButtonEventsAssign);

void ButtonEventsAssign::AssignEvents() {
  if (!Button) {
    // The HUD's button is stored in Button, so later calls, and Events and HideButton, work on the
    // same one without asking the HUD again.
    if (UIManager* hud = UIManager::Instance(World())) Button = hud->ActionButton;
  }
  engine::Button* button = Button.Get();
  if (!button) return;
  button->GetGameObject().SetActive(true);
  armed_ = true;
  TraceButton("button_show", *button);
  // Clearing first keeps a repeated AssignEvents from adding Events twice, which would run the
  // lists twice for one press.
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener(this, &ButtonEventsAssign::Events);
}

void ButtonEventsAssign::TraceButton(std::string_view event, const engine::Button& button) {
  if (engine::Trace& trace = Graph().GetTrace(); trace.On()) {
    trace.Emit(event, {{"button", button.GetGameObject().Path()}, {"by", Describe()}});
  }
}

void ButtonEventsAssign::Events() {
  OnButtonClick.Invoke();
  if (ConditionalTriggerEvents* events = ConditionalEvents.Get()) events->OnEvent();
  // The reference is read only after the lists have run, because they may have changed or emptied
  // it.
  if (engine::Button* button = Button.Get()) {
    button->OnClick().RemoveAllListeners();
    HideButton();
  }
}

void ButtonEventsAssign::HideButton() {
  armed_ = false;
  engine::Button* button = Button.Get();
  if (!button) return;
  // The state is read before the button is switched off, so hiding an already hidden button leaves
  // no trace entry.
  const bool shown = button->GetGameObject().ActiveSelf();
  button->GetGameObject().SetActive(false);
  if (shown) TraceButton("button_hide", *button);
}

bool ButtonEventsAssign::Armed() const {
  const engine::Button* button = Button.Get();
  return armed_ && button && button->GetGameObject().ActiveInHierarchy();
}

}  // namespace game
