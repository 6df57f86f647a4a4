/*
 * Advances the clocks once per frame, capping the game-time delta before scaling it: 0.5 s at
 * scale 2 adds about 0.67 s.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
  unscaledDeltaTime_ = std::max(0.0f, unscaledDelta);
  deltaTime_ = std::min(unscaledDeltaTime_, kMaximumDeltaTime) * timeScale_;
  gameTime_ += deltaTime_;
  unscaledTime_ += unscaledDeltaTime_;
  ++frameCount_;
}

}  // namespace engine
