/*
 * Push only stores the axes; Poll compares them with the values last reported and adds an event
 * for an axis that changed, so a steady stick adds none.
 */
#include "app/AutopilotStick.h"

namespace app {

void AutopilotStick::Push(float horizontal, float vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
}

void AutopilotStick::Poll(int64_t, double, std::vector<Event>& events) {
  if (horizontal_ != reportedHorizontal_) events.push_back({Event::Kind::SetAxis, "Horizontal", horizontal_});
  if (vertical_ != reportedVertical_) events.push_back({Event::Kind::SetAxis, "Vertical", vertical_});
  reportedHorizontal_ = horizontal_;
  reportedVertical_ = vertical_;
}

}  // namespace app
