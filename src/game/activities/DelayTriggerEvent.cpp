/*
 * TriggerEvent hands a Countdown routine to delays_, and the routine fires Events at its end.
 * Without a label it sleeps once for the whole time; with one it wakes each frame to update the
 * text. Countdowns with the same label all write to it.
 */
#include "game/activities/DelayTriggerEvent.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"

namespace game {

void DelayTriggerEvent::Reflect(engine::TypeBuilder<DelayTriggerEvent>& t) {
  t.about("Counts down, on a label if one is set, then runs its events")
      .field("Events", &DelayTriggerEvent::Events).about("Runs when the countdown ends")
      .field("FocusPoint", &DelayTriggerEvent::FocusPoint).about("Not used by any operation")
      .field("foucsAuto", &DelayTriggerEvent::foucsAuto).about("Not used by any operation")
      .field("TimerText", &DelayTriggerEvent::TimerText).about("Label that shows the remaining seconds; may be empty")
      .op("TriggerEvent", &DelayTriggerEvent::TriggerEvent).about("Starts a countdown of the given seconds of game time").unit("s");
}
REGISTER_COMPONENT(DelayTriggerEvent);

void DelayTriggerEvent::TriggerEvent(float time) { delays_.Start(*this, Countdown(time), "Events", time); }

engine::Routine DelayTriggerEvent::Countdown(float time) {
  if (!TimerText) {
    co_await engine::WaitForSeconds(time);
    Events.Invoke();
    co_return;
  }
  const engine::Time& clock = Time();
  float remaining = time;
  while (!engine::Approximately(remaining, 0.0f)) {
    engine::Text* label = TimerText.Get();
    // MoveTowards stops at exactly 0 instead of overshooting, which lets the loop end.
    remaining = engine::MoveTowards(remaining, 0.0f, clock.DeltaTime());
    if (label) {
      label->GetGameObject().SetActive(true);
      // Rounded to the nearest second: a 3 s countdown shows 3 down to 2.5 s, then 2, then 1, and
      // 0 for the last half second.
      label->SetText(std::to_string(static_cast<long>(std::lround(remaining))));
    }
    co_await engine::NextFrame();
  }
  if (engine::Text* label = TimerText.Get()) label->GetGameObject().SetActive(false);
  Events.Invoke();
}

}  // namespace game
