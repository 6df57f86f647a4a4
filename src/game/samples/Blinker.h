#pragma once
// Blinker: the smallest example of a wired component. On its first frame it starts a routine that
// toggles `Target` every `Interval` seconds of game time, `Times` times, firing `OnBlink` at each
// toggle and `OnDone` at the end. The sample scene uses it; new components can start from it.

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"

namespace samples {

class Blinker : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Target;
  float Interval = 1.0f;
  int Times = 3;
  engine::EventList OnBlink;
  engine::EventList OnDone;

  static void Reflect(engine::TypeBuilder<Blinker>& t);

 protected:
  void Start() override;

 private:
  engine::Routine Blink();
};

// Announcer: writes designer-given lines to the log, so event lists can be seen working.
class Announcer : public engine::Component {
 public:
  void Say(const std::string& line);
  static void Reflect(engine::TypeBuilder<Announcer>& t);
};

}  // namespace samples
