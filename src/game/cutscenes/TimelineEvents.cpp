/*
 * Enters and leaves cutscene mode through one routine, Switch, whose flag goes to the cameras, the
 * characters and the manager in turn. The matching event list runs last, so its listeners act
 * after those calls have been made.
 */
#include "game/cutscenes/TimelineEvents.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "game/cutscenes/TimelineHandler.h"
#include "game/cutscenes/TimelineManager.h"

namespace game {

void TimelineEvents::Reflect(engine::TypeBuilder<TimelineEvents>& t) {
  t.about("Cutscene mode while its object is active: enabling it starts the mode, disabling ends it")
      .field("SkipAble", &TimelineEvents::SkipAble).about("Show the skip button during this cutscene")
      .field("Cameras", &TimelineEvents::Cameras).about("The cutscene's cameras, active only during it")
      .field("OtherCharacters", &TimelineEvents::OtherCharacters).about("Other characters handed to the cutscene, in order")
      .field("OnTimelineStart", &TimelineEvents::OnTimelineStart).about("Runs when cutscene mode starts")
      .field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd).about("Runs when cutscene mode ends");
}
REGISTER_COMPONENT(TimelineEvents);

void TimelineEvents::Switch(bool on) {
  if (Cameras) Cameras->SetActive(on);
  for (const engine::Ref<TimelineHandler>& character : OtherCharacters) {
    // Empty entries are passed over, so one missing character does not stop the rest from being
    // switched.
    if (TimelineHandler* handler = character.Get()) handler->IsTimeLine(on);
  }
  if (TimelineManager* manager = TimelineManager::Instance(World())) {
    // Leaving passes false whatever SkipAble says, so a button shown on entry is hidden again.
    manager->SkipButtonHandler(on && SkipAble);
    manager->isTimeLine(on);
  }
  (on ? OnTimelineStart : OnTimelineEnd).Invoke();
}

}  // namespace game
