#include "game/samples/Blinker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflection.h"

namespace samples {

void Blinker::Reflect(engine::TypeBuilder<Blinker>& t) {
  t.field("Target", &Blinker::Target)
      .field("Interval", &Blinker::Interval)
      .field("Times", &Blinker::Times)
      .field("OnBlink", &Blinker::OnBlink)
      .field("OnDone", &Blinker::OnDone);
}
REGISTER_COMPONENT(Blinker);

void Blinker::Start() { StartRoutine(Blink()); }

engine::Routine Blinker::Blink() {
  for (int i = 0; i < Times; ++i) {
    co_await engine::WaitForSeconds(Interval);
    if (engine::GameObject* target = Target.Get()) {
      target->SetActive(!target->ActiveSelf());
      engine::Log::Info(target->Name() + (target->ActiveSelf() ? " on" : " off"), this);
    }
    OnBlink.Invoke();
  }
  OnDone.Invoke();
}

void Announcer::Say(const std::string& line) { engine::Log::Info(line, this); }

void Announcer::Reflect(engine::TypeBuilder<Announcer>& t) { t.op("Say", &Announcer::Say); }
REGISTER_COMPONENT(Announcer);

}  // namespace samples
