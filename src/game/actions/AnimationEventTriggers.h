#pragma once
// AnimationEventTriggers: the named events an action's clips raise. A clip's animation event
// calls HumanoidBehavior.ActionEvents with a name; the performer forwards it here, and the event
// list of the first entry with exactly that name runs. Later entries of the same name never run.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

struct AnimationEvents {
  std::string EventCallBack;
  engine::EventList OnEventCallBack;
  static void Reflect(engine::TypeBuilder<AnimationEvents>& t);
};

class AnimationEventTriggers : public engine::Component {
 public:
  std::vector<AnimationEvents> AnimationCallBacks;

  // Exact, case-sensitive match; no match does nothing.
  void EventTrigger(const std::string& str);

  static void Reflect(engine::TypeBuilder<AnimationEventTriggers>& t);
};

}  // namespace game
