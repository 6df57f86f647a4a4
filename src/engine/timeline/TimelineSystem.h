#pragma once
// TimelineSystem: evaluates every playing PlayableDirector once per frame, at the animation
// moment after the animators, in the order the directors were enabled. Directors register
// themselves while enabled; one enabled during a pass waits for the next, one disabled during a
// pass is skipped from then on (a track may switch its own director's object off).
//
// The World owns it: world.AddSystem<TimelineSystem>() (AddStandardSystems does).

#include <vector>

#include "engine/runtime/EngineSystem.h"

namespace engine {

class PlayableDirector;
class World;

class TimelineSystem final : public EngineSystem {
 public:
  // `world`'s; absent when it has none.
  static TimelineSystem* Of(const World& world);

  void Animate(float deltaTime) override;

  void Add(PlayableDirector& director);
  void Remove(PlayableDirector& director);

 private:
  std::vector<PlayableDirector*> directors_;  // null where one left during a pass
  bool passing_ = false;
};

}  // namespace engine
