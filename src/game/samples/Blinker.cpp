/*
 * Drives a timed on/off toggle from a routine that Start launches, and exposes the fields and a
 * log-writing operation by name through the Reflect methods.
 */
#include "game/samples/Blinker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflection.h"

namespace samples {

void Blinker::Reflect(engine::TypeBuilder<Blinker>& t) {
  t.about("Sample: toggles an object on and off a number of times")
      .field("Target", &Blinker::Target).about("Object switched on and off")
      .field("Interval", &Blinker::Interval).about("Seconds between toggles").unit("s").range(0.01f, 60.0f)
      .field("Times", &Blinker::Times).about("Number of toggles").range(0.0f, 100.0f)
      .field("OnBlink", &Blinker::OnBlink).about("Runs after each toggle")
      .field("OnDone", &Blinker::OnDone).about("Runs after the last toggle");
}
REGISTER_COMPONENT(Blinker);

void Blinker::Start() { StartRoutine(Blink(), "Blink"); }

engine::Routine Blinker::Blink() {
  // The wait comes before the toggle, so with Interval 1 and Times 3 the toggles fall about 1, 2
  // and 3 seconds in, and OnDone follows the third at once. Times of 0 or less skips the loop and
  // still fires OnDone.
  for (int i = 0; i < Times; ++i) {
    co_await engine::WaitForSeconds(Interval);
    // Resolved anew after each wait. When it yields null nothing is toggled, but the round still
    // counts and OnBlink still fires.
    if (engine::GameObject* target = Target.Get()) {
      target->SetActive(!target->ActiveSelf());
      engine::Log::Info(target->Name() + (target->ActiveSelf() ? " on" : " off"), this);
    }
    OnBlink.Invoke();
  }
  OnDone.Invoke();
}

void Announcer::Say(const std::string& line) { engine::Log::Info(line, this); }

void Announcer::Reflect(engine::TypeBuilder<Announcer>& t) {
  t.about("Sample: writes lines to the log")
      .op("Say", &Announcer::Say).about("Writes the given line to the log");
}
REGISTER_COMPONENT(Announcer);

}  // namespace samples
