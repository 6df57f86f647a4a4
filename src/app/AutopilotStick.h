#pragma once
// The autopilot's thumb on the stick: an input source that reports the axes "Horizontal" and
// "Vertical" whenever the autopilot moves them, so that the player character walks as under a
// person's stick (and a --record of the run holds the stick like any other input).

#include "engine/input/InputSource.h"

namespace app {

class AutopilotStick final : public engine::InputSource {
 public:
  // Takes effect at the next poll; the axes keep their values until moved again.
  void Push(float horizontal, float vertical);
  void Release() { Push(0.0f, 0.0f); }

  void Poll(int64_t frame, double time, std::vector<Event>& events) override;

 private:
  float horizontal_ = 0.0f, vertical_ = 0.0f;
  float reportedHorizontal_ = 0.0f, reportedVertical_ = 0.0f;
};

}  // namespace app
