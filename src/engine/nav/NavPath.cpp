/*
 * Names a path's status and adds up its length; a path with fewer than two corners, such as an
 * invalid one, measures zero.
 */
#include "engine/nav/NavPath.h"

namespace engine {

const char* NavPathStatusName(NavPathStatus status) {
  switch (status) {
    case NavPathStatus::Complete: return "complete";
    case NavPathStatus::Partial: return "partial";
    case NavPathStatus::Invalid: break;
  }
  return "invalid";
}

float NavPath::Length() const {
  float length = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1], corners[i]);
  return length;
}

}  // namespace engine
