#pragma once
// PendingDelays: the timed waits a component has started and that still run, so that the stop
// account of `play` can say what a level is still waiting for. A wait ends (and drops out) when
// its routine finishes or is stopped, e.g. by switching its object off.

#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {
class Component;
}

namespace game {

class PendingDelays {
 public:
  struct Delay {
    std::string what;  // "OnInit", "ActivityComplete", ...
    double dueAt = 0.0;  // game time
  };

  // Starts `routine` on `owner` as a wait of `seconds` for `what`.
  void Start(engine::Component& owner, engine::Routine routine, std::string what, double seconds);
  std::vector<Delay> Running(const engine::Component& owner) const;

 private:
  struct Entry {
    engine::RoutineId id;
    Delay delay;
  };
  std::vector<Entry> entries_;
};

}  // namespace game
