/*
 * Passes the frame's delta time to each registered director, through a list that tolerates changes
 * during the pass.
 */
#include "engine/timeline/TimelineSystem.h"

#include "engine/runtime/World.h"
#include "engine/timeline/PlayableDirector.h"

namespace engine {

TimelineSystem* TimelineSystem::Of(const World& world) { return world.GetSystem<TimelineSystem>(); }

void TimelineSystem::Animate(float deltaTime) {
  directors_.ForEach([deltaTime](PlayableDirector& director) { director.Step(deltaTime); });
}

}  // namespace engine
