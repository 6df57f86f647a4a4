/*
 * Keeps one Detour mesh that several scenes fill with tiles, and answers path and position queries
 * on it. AddTiles copies a scene's tiles in and returns the references that RemoveTiles later
 * needs to take the same ones out. Both keep the tile and polygon counts current and raise the
 * generation. The queries snap their points to the nearest polygon that the area mask admits, and
 * polygons without flags stay invisible to them.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The size of the node pool a path search may use. When it runs out, Detour returns the route to
// the closest point it reached, which FindPath reports as partial.
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;

// Polygons a query can find: those with flags (small islands have none).
int EnabledPolygons(const dtMeshTile& tile) {
  int count = 0;
  for (int i = 0; i < tile.header->polyCount; ++i) count += tile.polys[i].flags != 0;
  return count;
}

// Bit n of the mask admits area n, since the build gives a polygon of area n the flag 1 << n. A
// mask of 5 admits areas 0 and 2, and -1 admits all sixteen.
dtQueryFilter FilterFor(int areaMask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter.setExcludeFlags(0);
  return filter;
}

}  // namespace

NavMesh::NavMesh() {
  dtNavMeshParams params{};
  params.orig[0] = params.orig[1] = params.orig[2] = 0.0f;
  params.tileWidth = NavGrid::kTileSize;
  params.tileHeight = NavGrid::kTileSize;
  params.maxTiles = NavGrid::kMaxTiles;
  params.maxPolys = NavGrid::kMaxTilePolys;
  mesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  // Fixed parameters within Detour's limits: failing here is a programming error.
  if (!mesh_ || !query_ || dtStatusFailed(mesh_->init(&params)) || dtStatusFailed(query_->init(mesh_, kMaxQueryNodes))) {
    Log::Error("navigation mesh: Detour cannot be set up");
    std::abort();
  }
}

// The query points into the mesh, so it goes first.
NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::vector<uint64_t> NavMesh::AddTiles(const NavTileSet& tiles) {
  std::vector<uint64_t> refs;
  refs.reserve(tiles.tiles.size());
  for (const NavTile& tile : tiles.tiles) {
    dtMeshHeader header;
    if (tile.data.size() < sizeof header) continue;
    std::memcpy(&header, tile.data.data(), sizeof header);
    // Scenes that overlap on the grid share a place by using different layers. The first free one
    // is taken: with 0 and 1 in use the tile gets 2, and a layer freed by an unloaded scene is
    // used again.
    int layer = 0;
    while (mesh_->getTileAt(tile.x, tile.y, layer)) ++layer;
    const int size = static_cast<int>(tile.data.size());
    // Detour writes its links into this buffer and frees it when the tile is removed. With a copy,
    // the caller's set is unchanged and can be added again.
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.data.size(), DT_ALLOC_PERM));
    std::memcpy(data, tile.data.data(), tile.data.size());
    // addTile reads the layer from the header, so it has to be in place before the call.
    reinterpret_cast<dtMeshHeader*>(data)->layer = layer;
    dtTileRef ref = 0;
    if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, &ref))) {
      dtFree(data);  // addTile does not take the data when it fails
      Log::Error("navigation mesh: no room for the tile at (" + std::to_string(tile.x) + ", " + std::to_string(tile.y) +
                 "); more than " + std::to_string(NavGrid::kMaxTiles) + " tiles are loaded");
      continue;
    }
    refs.push_back(ref);
    polygonCount_ += EnabledPolygons(*mesh_->getTileByRef(ref));
    ++tileCount_;
  }
  // Raised once per call, even when no tile could be added.
  ++generation_;
  return refs;
}

void NavMesh::RemoveTiles(const std::vector<uint64_t>& refs) {
  for (const uint64_t ref : refs) {
    // A reference contains a salt that changes when its tile is removed, so an old one finds
    // nothing here and is skipped, even if the slot has been filled again.
    const dtMeshTile* tile = mesh_->getTileByRef(static_cast<dtTileRef>(ref));
    if (!tile || !tile->header) continue;
    // Counted before the removal, because that frees the polygons.
    const int polys = EnabledPolygons(*tile);
    if (dtStatusFailed(mesh_->removeTile(static_cast<dtTileRef>(ref), nullptr, nullptr))) continue;
    polygonCount_ -= polys;
    --tileCount_;
  }
  ++generation_;
}

// Snaps both ends to the mesh, finds the corridor of polygons between them and pulls it tight into
// corners. If any step finds nothing, the path is returned without corners. The search works in
// the node pool of query_, so calls on one NavMesh must not run at the same time.
NavPath NavMesh::FindPath(Vec3 from, Vec3 to, int areaMask) const {
  NavPath path;
  if (!HasMesh()) return path;
  const dtQueryFilter filter = FilterFor(areaMask);
  const float extents[3] = {kSnapRadius, kSnapHeight, kSnapRadius};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  // A "success" can still carry no polygon: the ref decides.
  query_->findNearestPoly(&from.x, extents, &filter, &startRef, start);
  query_->findNearestPoly(&to.x, extents, &filter, &endRef, end);
  if (startRef == 0 || endRef == 0) return path;

  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const dtStatus status = query_->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return path;
  const bool reachesEnd = polys[polyCount - 1] == endRef;
  float goal[3] = {end[0], end[1], end[2]};
  // The corridor ended early, so the route aims for the point of its last polygon that lies
  // closest to the wanted end.
  if (!reachesEnd) query_->closestPointOnPoly(polys[polyCount - 1], end, goal, nullptr);

  float straight[kMaxCorners * 3];
  int cornerCount = 0;
  if (dtStatusFailed(query_->findStraightPath(start, goal, polys, polyCount, straight, nullptr, nullptr, &cornerCount,
                                               kMaxCorners)) ||
      cornerCount == 0)
    return path;
  path.corners.reserve(cornerCount);
  for (int i = 0; i < cornerCount; ++i) path.corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
  // Detour calls a route "success" when it stops short at a wall, and a full path buffer is cut
  // without a partial flag: complete means none of that, and the end where it was asked.
  const bool cutShort = (status & (DT_PARTIAL_RESULT | DT_BUFFER_TOO_SMALL)) != 0 || !reachesEnd;
  // Measured from the requested point to its snapped place, in x and z only: a target above the
  // floor still counts as reached, one beside the mesh does not.
  const float sideways = glm::length(Vec2(to.x - end[0], to.z - end[2]));
  path.status = !cutShort && sideways <= kArrivalTolerance ? NavPathStatus::Complete : NavPathStatus::Partial;
  return path;
}

bool NavMesh::SamplePosition(Vec3 point, float maxDistance, Vec3& onMesh, int areaMask) const {
  if (!HasMesh()) return false;
  const dtQueryFilter filter = FilterFor(areaMask);
  const float extents[3] = {maxDistance, kSnapHeight, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(&point.x, extents, &filter, &ref, nearest);
  if (ref == 0) return false;
  const Vec3 found(nearest[0], nearest[1], nearest[2]);
  // The search area is a box, so its corners lie beyond the radius. With maxDistance 1, a point
  // found 0.9 m away in both x and z is 1.27 m off and is refused. onMesh is left untouched in
  // that case.
  if (glm::length(Vec2(found.x - point.x, found.z - point.z)) > maxDistance) return false;
  onMesh = found;
  return true;
}

std::vector<std::vector<Vec3>> NavMesh::Polygons() const {
  std::vector<std::vector<Vec3>> outlines;
  const dtNavMesh& mesh = *mesh_;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    // The loop runs over slots, not loaded tiles, and a free slot has no header.
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION || poly.flags == 0) continue;
      auto& outline = outlines.emplace_back();
      for (int j = 0; j < poly.vertCount; ++j) {
        // Vertex indices count whole vertices of three floats, hence the factor of 3.
        const float* v = &tile->verts[poly.verts[j] * 3];
        outline.emplace_back(v[0], v[1], v[2]);
      }
    }
  }
  return outlines;
}

}  // namespace engine
