/*
 * Steps the enabled directors in list order and keeps that list steady while a step adds or
 * removes some.
 */
#include "engine/timeline/TimelineSystem.h"

#include <algorithm>

#include "engine/runtime/World.h"
#include "engine/timeline/PlayableDirector.h"

namespace engine {

TimelineSystem* TimelineSystem::Of(const World& world) { return world.GetSystem<TimelineSystem>(); }

void TimelineSystem::Animate(float deltaTime) {
  passing_ = true;
  // Fixed up front, so directors added by a Step wait for the next pass.
  const size_t count = directors_.size();
  for (size_t i = 0; i < count; ++i) {
    if (PlayableDirector* director = directors_[i]) director->Step(deltaTime);
  }
  passing_ = false;
  std::erase(directors_, nullptr);
}

void TimelineSystem::Add(PlayableDirector& director) { directors_.push_back(&director); }

void TimelineSystem::Remove(PlayableDirector& director) {
  auto it = std::find(directors_.begin(), directors_.end(), &director);
  if (it == directors_.end()) return;
  // Erasing now would shift the later directors and make the loop miss one.
  if (passing_) {
    *it = nullptr;
  } else {
    directors_.erase(it);
  }
}

}  // namespace engine
