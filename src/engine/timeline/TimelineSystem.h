#pragma once
// TimelineSystem: evaluates every playing PlayableDirector once per frame, at the animation
// moment after the animators, in the order the directors were enabled. Directors register
// themselves while enabled; one enabled during a pass waits for the next, one disabled during a
// pass is skipped from then on (a track may switch its own director's object off; PassSafeList).
//
// The World owns it: world.AddSystem<TimelineSystem>() (AddStandardSystems does).

#include "engine/core/PassSafeList.h"
#include "engine/runtime/EngineSystem.h"

namespace engine {

class PlayableDirector;
class World;

class TimelineSystem final : public EngineSystem {
 public:
  // `world`'s; absent when it has none.
  static TimelineSystem* Of(const World& world);

  void Animate(float deltaTime) override;

  void Add(PlayableDirector& director) { directors_.Add(director); }
  void Remove(PlayableDirector& director) { directors_.Remove(director); }

 private:
  PassSafeList<PlayableDirector> directors_;
};

}  // namespace engine
