#pragma once
// WhenEnable: one event list, run each time the component is enabled.

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"

namespace game {

class WhenEnable : public engine::Component {
 public:
  engine::EventList WhenEnableEvent;
  static void Reflect(engine::TypeBuilder<WhenEnable>& t);

 protected:
  void OnEnable() override { WhenEnableEvent.Invoke(); }
};

}  // namespace game
