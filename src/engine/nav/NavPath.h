#pragma once
// NavPath: the result of a path query on the navigation mesh.
//   Complete  the route reaches the requested end point.
//   Partial   the route ends at the reachable point nearest to it (closed room, end inside a
//             wall or off the walkable area); its last corner is that point.
//   Invalid   no route at all: the start or the end has no mesh near it, or there is no mesh.

#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class NavPathStatus { Complete, Partial, Invalid };

const char* NavPathStatusName(NavPathStatus status);  // "complete", "partial", "invalid"

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;  // world positions, start first; empty when invalid

  bool Found() const { return status != NavPathStatus::Invalid; }
  // Sum of the segments between the corners, in metres.
  float Length() const;
};

}  // namespace engine
