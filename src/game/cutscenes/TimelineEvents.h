#pragma once
// TimelineEvents: sits on an object that is active exactly while its cutscene runs (the cutscene
// switches it on and off, usually with an Activation track). Enabling it enters cutscene mode:
// Cameras on, each of OtherCharacters handed to the cutscene in order, the skip button shown when
// SkipAble, TimelineManager.isTimeLine(true), then OnTimelineStart. Disabling it leaves cutscene
// mode in the same order: Cameras off, the characters taken back, the skip button hidden,
// isTimeLine(false), then OnTimelineEnd. Without a TimelineManager, the manager's steps are
// skipped.

#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class TimelineHandler;

class TimelineEvents : public engine::Component {
 public:
  bool SkipAble = false;
  engine::Ref<engine::GameObject> Cameras;
  std::vector<engine::Ref<TimelineHandler>> OtherCharacters;
  engine::EventList OnTimelineStart;
  engine::EventList OnTimelineEnd;

  static void Reflect(engine::TypeBuilder<TimelineEvents>& t);

 protected:
  void OnEnable() override { Switch(true); }
  void OnDisable() override { Switch(false); }

 private:
  void Switch(bool on);
};

}  // namespace game
