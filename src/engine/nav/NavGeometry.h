#pragma once
// NavGeometry: the triangles a navigation mesh is built from, in world space, each with an area.
// Collected from the static colliders of the loaded scenes: enabled, solid (not triggers) and
// attached to no Rigidbody. A NavMeshModifier on the collider's object or an ancestor can leave
// it out or give its surfaces an area. Boxes are exact; spheres and capsules count as their
// bounding boxes (the hospital's walls and floors are boxes).

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class SceneGraph;

struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;     // three vertex indices each, wound so that the outside is (v1-v0)x(v2-v0)
  std::vector<uint8_t> areas;     // one per triangle, 0..kMaxArea

  static constexpr int kMaxArea = 15;

  static NavGeometry FromScene(const SceneGraph& graph);
  // Adds an oriented box: centre, rotation, half extents.
  void AddBox(Vec3 center, Quat rotation, Vec3 halfExtents, uint8_t area);
  bool Empty() const { return triangles.empty(); }
  size_t TriangleCount() const { return triangles.size() / 3; }
  // A digest of the triangles and areas: a baked mesh is current while its geometry's digest is
  // the same.
  uint64_t Digest() const;
};

}  // namespace engine
