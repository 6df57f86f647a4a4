#pragma once
// NavGeometry: the triangles one scene's navigation mesh is built from, in world space, each with
// an area, and the build volumes that bound it.
//
// Collected from the scene's static colliders: enabled, on active objects, solid (not triggers)
// and attached to no Rigidbody. A NavMeshModifier on the collider's object or an ancestor can
// leave it out or give its surfaces an area. Boxes are exact; spheres and capsules count as their
// bounding boxes (the hospital's walls and floors are boxes).
//
// When the scene has active NavMeshBuildVolumes, only what lies inside them is walkable: a
// collider that reaches into none of them is not collected at all, so it does not change the
// digest either.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Scene;

// An axis-aligned box in world space.
struct NavBox {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  bool Overlaps(const NavBox& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
           min.z <= other.max.z && other.min.z <= max.z;
  }
  bool Contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;     // three vertex indices each, wound so that the outside is (v1-v0)x(v2-v0)
  std::vector<uint8_t> areas;     // one per triangle, 0..kMaxArea
  std::vector<NavBox> volumes;    // empty: the whole geometry counts

  static constexpr int kMaxArea = 15;

  // The static colliders of `scene` (its active objects only), within its build volumes.
  static NavGeometry FromScene(const Scene& scene);
  // Adds an oriented box: centre, rotation, half extents. With volumes set, a box that reaches
  // into none of them is skipped.
  void AddBox(Vec3 center, Quat rotation, Vec3 halfExtents, uint8_t area);
  bool Empty() const { return triangles.empty(); }
  size_t TriangleCount() const { return triangles.size() / 3; }
  // The box around the triangles, cut to the volumes' when there are volumes; false when empty.
  bool Bounds(NavBox& bounds) const;
  // Whether a point counts as inside the build: inside a volume, or anywhere without volumes.
  bool InsideVolumes(Vec3 p) const;
  // A digest of the triangles, areas and volumes: a baked mesh is current while its geometry's
  // digest is the same.
  uint64_t Digest() const;
};

}  // namespace engine
