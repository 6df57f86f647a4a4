#pragma once
// NavMesh: a World's navigation mesh, a tiled Detour mesh on the world's tile grid (NavGrid), and
// its path queries. Scenes add their tile sets (NavBuild.h) and remove them again; a tile goes
// into the first free layer at its grid place, so two scenes may have tiles at the same place.
//
// Queries take feet positions; a point counts as on the mesh within kSnapHeight above or below it
// and kSnapRadius to the side.
//
// Area masks: bit n admits area n (0..15); -1 admits every area.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavPath.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class NavMesh {
 public:
  static constexpr float kSnapHeight = 2.0f;
  static constexpr float kSnapRadius = 2.0f;
  // "Complete" also needs the route's end within this of the requested end, sideways (m).
  static constexpr float kArrivalTolerance = 0.05f;

  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Adds every tile of `tiles` (a copy of each: the set stays the caller's) and returns their
  // references for RemoveTiles. A tile the mesh has no room for is left out and logged.
  std::vector<uint64_t> AddTiles(const NavTileSet& tiles);
  void RemoveTiles(const std::vector<uint64_t>& refs);
  // Changes whenever a tile is added or removed: polygon references from before may be stale.
  uint64_t Generation() const { return generation_; }

  bool HasMesh() const { return polygonCount_ > 0; }
  int PolygonCount() const { return polygonCount_; }
  int TileCount() const { return tileCount_; }

  NavPath FindPath(Vec3 from, Vec3 to, int areaMask = -1) const;
  // The nearest point of the mesh within maxDistance sideways (and kSnapHeight vertically); false
  // when there is none.
  bool SamplePosition(Vec3 point, float maxDistance, Vec3& onMesh, int areaMask = -1) const;
  // Every polygon's outline, in world space, for pictures of the mesh.
  std::vector<std::vector<Vec3>> Polygons() const;

  // For the crowd, which shares the mesh.
  dtNavMesh* Detour() const { return mesh_; }
  dtNavMeshQuery* Query() const { return query_; }

 private:
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  uint64_t generation_ = 0;
  int polygonCount_ = 0;
  int tileCount_ = 0;
};

}  // namespace engine
