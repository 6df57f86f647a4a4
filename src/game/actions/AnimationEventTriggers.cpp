/*
 * Looks up an event name in a designer-filled list and invokes the event list stored beside it.
 * EventTrigger searches from the front, reports the outcome to the trace when tracing is on, and
 * invokes last, so the trace record comes before anything the handlers do.
 */
#include "game/actions/AnimationEventTriggers.h"

#include <algorithm>

#include "engine/core/SceneGraph.h"
#include "engine/core/Trace.h"
#include "engine/reflect/Reflection.h"

namespace game {

void AnimationEvents::Reflect(engine::TypeBuilder<AnimationEvents>& t) {
  t.about("One named event of an action's clips and what it runs")
      .field("EventCallBack", &AnimationEvents::EventCallBack).about("The event's name, as the clip's animation event passes it (exact case)")
      .field("OnEventCallBack", &AnimationEvents::OnEventCallBack).about("Runs when the event is raised");
}

void AnimationEventTriggers::Reflect(engine::TypeBuilder<AnimationEventTriggers>& t) {
  t.about("Named events raised by an action's animation clips, each with its event list")
      .field("AnimationCallBacks", &AnimationEventTriggers::AnimationCallBacks).about("The events; of entries sharing a name only the first runs")
      .op("EventTrigger", &AnimationEventTriggers::EventTrigger).about("Runs the event list of the first entry with this name");
}
REGISTER_COMPONENT(AnimationEventTriggers);

void AnimationEventTriggers::EventTrigger(const std::string& str) {
  // With entries "step", "grab", "step" and the name "step", the search stops at index 0. An empty
  // list or an unknown name gives end(), which must be tested before the entry is used.
  auto entry = std::find_if(AnimationCallBacks.begin(), AnimationCallBacks.end(),
                            [&](const AnimationEvents& e) { return e.EventCallBack == str; });
  if (engine::Trace& trace = Graph().GetTrace(); trace.On()) {
    trace.Emit("action_event", {{"events", Describe()}, {"name", str}, {"matched", entry != AnimationCallBacks.end()}});
  }
  if (entry != AnimationCallBacks.end()) entry->OnEventCallBack.Invoke();
}

}  // namespace game
