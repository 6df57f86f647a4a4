#include "app/AutopilotStick.h"

#include <algorithm>

namespace app {

void AutopilotStick::Push(float horizontal, float vertical) {
  // A stick reads -1 to 1, and an input file refuses anything else: the products of unit
  // vectors that come here can round a hair past 1, and the recording must replay.
  horizontal_ = std::clamp(horizontal, -1.0f, 1.0f);
  vertical_ = std::clamp(vertical, -1.0f, 1.0f);
}

void AutopilotStick::Poll(int64_t, double, std::vector<Event>& events) {
  if (horizontal_ != reportedHorizontal_) events.push_back({Event::Kind::SetAxis, "Horizontal", horizontal_});
  if (vertical_ != reportedVertical_) events.push_back({Event::Kind::SetAxis, "Vertical", vertical_});
  reportedHorizontal_ = horizontal_;
  reportedVertical_ = vertical_;
}

}  // namespace app
