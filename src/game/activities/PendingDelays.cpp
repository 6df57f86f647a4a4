/*
 * Records each started routine with a label and an absolute due time, then reports those the
 * scheduler still runs.
 */
#include "game/activities/PendingDelays.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"

namespace game {

void PendingDelays::Start(engine::Component& owner, engine::Routine routine, std::string what, double seconds) {
  const engine::Scheduler& routines = owner.Graph().Routines();
  // Finished entries are dropped here because Running is const and only filters them out.
  std::erase_if(entries_, [&](const Entry& e) { return !routines.IsRunning(e.id); });
  // `seconds` feeds only this reported time: started at 12.0 with 2.5, it gives 14.5.
  const double dueAt = owner.Time().GameTime() + seconds;
  const engine::RoutineId id = owner.StartRoutine(std::move(routine), what);
  if (routines.IsRunning(id)) entries_.push_back({id, {std::move(what), dueAt}});
}

std::vector<PendingDelays::Delay> PendingDelays::Running(const engine::Component& owner) const {
  std::vector<Delay> running;
  for (const Entry& entry : entries_) {
    if (owner.Graph().Routines().IsRunning(entry.id)) running.push_back(entry.delay);
  }
  return running;
}

}  // namespace game
