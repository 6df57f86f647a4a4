/*
 * Bakes walkable polygons from NavGeometry with Recast, stores them as a single Detour tile, and
 * answers path and nearest-point queries on it. Build and Load both end in Adopt, which keeps a
 * copy of the tile bytes for Save and gives the buffer itself to Detour. Having nothing walkable
 * is a valid result: Build and Load then return true with no mesh, and the queries come back
 * empty. A designer's area n is n + 1 during the bake, flag bit n in the finished polygons, and
 * bit n of the areaMask in queries.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

namespace {

// Agent sizes are rounded to these cells during the bake. Both values go into DigestOf, so
// changing either one makes existing bakes stale.
constexpr float kCellSize = 0.2f;
constexpr float kCellHeight = 0.1f;
// Recast keeps a span list per cell of the level's ground plan: 2^24 cells (820 m square at
// 0.2 m) is 128 MiB of lists before a single span.
constexpr int64_t kMaxCells = int64_t{1} << 24;
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;
// Raw bytes without a terminator, hence memcmp and sizeof wherever it is used. Load and ReadDigest
// turn away a file that begins differently.
constexpr char kMagic[8] = {'W', 'R', 'N', 'A', 'V', 'M', 'S', '1'};

// Recast and Detour delete what they allocate; these hold each intermediate until the next stage.
struct RecastParts {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  // Runs on every return from Build once the parts exist, so a failing stage needs no cleanup of
  // its own.
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

}  // namespace

uint64_t NavMesh::DigestOf(const NavGeometry& geometry, const NavAgentShape& shape) {
  uint64_t h = geometry.Digest();
  // Everything besides the triangles that shapes the bake is mixed in by its exact bits. A new
  // build setting belongs in this list, or old bakes would still count as current.
  for (float v : {shape.radius, shape.height, shape.maxClimb, shape.maxSlope, kCellSize, kCellHeight}) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  }
  return h;
}

namespace {

dtQueryFilter FilterFor(int areaMask) {
  dtQueryFilter filter;
  // A polygon passes when it shares a bit with the mask: mask 5 admits areas 0 and 2, and mask 0
  // admits nothing. Detour's flags are 16 bits wide, which is why areas stop at 15.
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter.setExcludeFlags(0);
  return filter;
}

}  // namespace

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() { Reset(); }

void NavMesh::Reset() {
  // The query points into the mesh, so it goes first. Both calls accept null, which lets Reset run
  // on an empty or half-adopted mesh. digest_ and shape_ keep their values.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
  query_ = nullptr;
  mesh_ = nullptr;
  data_.clear();
  polygonCount_ = 0;
}

bool NavMesh::Build(const NavGeometry& geometry, const NavAgentShape& shape) {
  Reset();
  shape_ = shape;
  // Set before the early returns, so an empty bake can also be saved and recognised as current.
  digest_ = DigestOf(geometry, shape);
  if (geometry.Empty()) return true;

  rcConfig cfg{};
  cfg.cs = kCellSize;
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = shape.maxSlope;
  // Height and radius round up and climb rounds down, so the agent in cells is no smaller or
  // nimbler than the real one. A radius of 0.5 becomes 3 cells, or 0.6 m; a climb of 0.45 becomes
  // 4 cells, or 0.4 m.
  cfg.walkableHeight = static_cast<int>(std::ceil(shape.height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(shape.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(shape.radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region sizes are counted in cells: 64 cells are 2.56 square metres and 400 are 16. Isolated
  // regions below the first are dropped, and those below the second are merged into a neighbour
  // where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour's own limit per polygon; dtCreateNavMeshData rejects more.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;

  const auto* verts = &geometry.vertices[0].x;
  const int nverts = static_cast<int>(geometry.vertices.size());
  const int* tris = geometry.triangles.data();
  const int ntris = static_cast<int>(geometry.TriangleCount());
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Geometry flat in x or z (a collider of no width) has no ground plan and so no walkable surface.
  if (cfg.width <= 0 || cfg.height <= 0) return true;
  // Widened before multiplying, since the product of two large int sides could overflow and slip
  // under the limit.
  if (int64_t{cfg.width} * cfg.height > kMaxCells) {
    Log::Error("navigation mesh: the static colliders span " + std::to_string(std::lround(cfg.bmax[0] - cfg.bmin[0])) +
               " by " + std::to_string(std::lround(cfg.bmax[2] - cfg.bmin[2])) +
               " m, more than a mesh may cover (about 820 m square); exclude far geometry with NavMeshModifier "
               "(ignoreFromBuild)");
    return false;
  }

  rcContext ctx(false);
  RecastParts parts;
  // Returns false so that a stage can log, reset and leave Build in one statement.
  auto fail = [this](const char* stage) {
    Log::Error(std::string("navigation mesh: the build failed at ") + stage);
    Reset();
    return false;
  };
  if (!rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("the heightfield");
  std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
  // The slope comes from each triangle's normal, so this depends on the outward winding from
  // AddBox: a floor wound the other way would face down and keep RC_NULL_AREA.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
  // Recast's area 0 means "not walkable": designers' area n is stored as n + 1 until the polygons
  // get their flags.
  for (int i = 0; i < ntris; ++i) {
    if (areas[i] == RC_WALKABLE_AREA) areas[i] = static_cast<unsigned char>(geometry.areas[i] + 1);
  }
  if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *parts.solid, cfg.walkableClimb))
    return fail("rasterising");
  // The order matters: this filter can make low obstacles such as kerbs walkable again, and the
  // ledge and headroom filters must then judge the result.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid, *parts.compact))
    return fail("the compact heightfield");
  // Pulls the walkable area back from walls and edges by the agent's radius, so that a path for
  // its centre leaves room for its body.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact)) return fail("eroding");
  // The region step grows its regions from this distance field, so it has to be built first.
  if (!rcBuildDistanceField(&ctx, *parts.compact)) return fail("the distance field");
  if (!rcBuildRegions(&ctx, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
  if (!rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours))
    return fail("contours");
  if (!rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.polys)) return fail("polygons");
  if (!rcBuildPolyMeshDetail(&ctx, *parts.polys, *parts.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *parts.detail))
    return fail("the detail mesh");
  if (parts.polys->npolys == 0) return true;

  rcPolyMesh& pm = *parts.polys;
  for (int i = 0; i < pm.npolys; ++i) {
    // Undoes the shift made before rasterising: stored 4 becomes area 3 again, with flag 8.
    const int area = pm.areas[i] == RC_NULL_AREA ? 0 : pm.areas[i] - 1;
    pm.areas[i] = static_cast<unsigned char>(area);
    pm.flags[i] = static_cast<unsigned short>(1u << area);  // the default filter admits nothing with flags 0
  }
  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = parts.detail->meshes;
  params.detailVerts = parts.detail->verts;
  params.detailVertsCount = parts.detail->nverts;
  params.detailTris = parts.detail->tris;
  params.detailTriCount = parts.detail->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = shape.height;
  params.walkableRadius = shape.radius;
  params.walkableClimb = shape.maxClimb;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The bounding volume tree lets nearest-polygon lookups skip most of the tile.
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return fail("the Detour data");
  return Adopt(data, size) || fail("the Detour mesh");
}

// Takes charge of data whether it succeeds or not. A failure can leave the members partly set, so
// both callers follow it with Reset.
bool NavMesh::Adopt(unsigned char* data, int size) {
  // Copied before init, because Detour writes its links into the buffer it is given; Save then
  // stores the bytes as they were built.
  data_.assign(data, data + size);
  mesh_ = dtAllocNavMesh();
  if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);  // init does not take the data when it fails
    return false;
  }
  query_ = dtAllocNavMeshQuery();
  // The mesh owns data from here on, so a failure must not free it again; Reset does so through
  // the mesh.
  if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxQueryNodes))) return false;
  // Through a const reference the public getTile overload is chosen; the non-const one is private
  // to Detour.
  const dtNavMesh& mesh = *mesh_;
  const dtMeshTile* tile = mesh.getTile(0);
  polygonCount_ = tile && tile->header ? tile->header->polyCount : 0;
  return true;
}

// Writes magic, digest, shape, size and tile bytes, in the order Load reads them. The values are
// raw memory, so a change to the layout of NavAgentShape makes older files unreadable. An empty
// mesh is written with size 0.
bool NavMesh::Save(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const auto size = static_cast<uint32_t>(data_.size());
  out.write(kMagic, sizeof kMagic);
  out.write(reinterpret_cast<const char*>(&digest_), sizeof digest_);
  out.write(reinterpret_cast<const char*>(&shape_), sizeof shape_);
  out.write(reinterpret_cast<const char*>(&size), sizeof size);
  out.write(reinterpret_cast<const char*>(data_.data()), size);
  return static_cast<bool>(out);
}

// The digest sits right after the magic, so a bake can be checked for being current without
// loading its tile.
bool NavMesh::ReadDigest(const std::filesystem::path& file, uint64_t& digest) {
  std::ifstream in(file, std::ios::binary);
  char magic[sizeof kMagic];
  if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return false;
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&digest), sizeof digest));
}

bool NavMesh::Load(const std::filesystem::path& file, std::string& error) {
  // Drops the old mesh before reading, so a failed load leaves none behind.
  Reset();
  std::ifstream in(file, std::ios::binary);
  char magic[sizeof kMagic];
  uint32_t size = 0;
  if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
    error = file.string() + ": not a baked navigation mesh (bake it again with 'wardrounds bake')";
    return false;
  }
  in.read(reinterpret_cast<char*>(&digest_), sizeof digest_);
  in.read(reinterpret_cast<char*>(&shape_), sizeof shape_);
  in.read(reinterpret_cast<char*>(&size), sizeof size);
  // Checked before allocating, so that a damaged size field cannot ask for gigabytes.
  constexpr uint32_t kMaxSize = 256u << 20;
  if (!in || size > kMaxSize) {
    error = file.string() + ": the baked navigation mesh is cut short";
    return false;
  }
  if (size == 0) return true;  // baked from a scene with nothing walkable
  // Must come from dtAlloc, since the mesh releases the buffer with dtFree under
  // DT_TILE_FREE_DATA.
  auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
  if (!in.read(reinterpret_cast<char*>(data), size)) {
    dtFree(data);
    error = file.string() + ": the baked navigation mesh is cut short";
    return false;
  }
  if (!Adopt(data, static_cast<int>(size))) {
    Reset();
    error = file.string() + ": the baked navigation mesh is damaged";
    return false;
  }
  return true;
}

NavPath NavMesh::FindPath(Vec3 from, Vec3 to, int areaMask) const {
  NavPath path;
  if (!HasMesh()) return path;
  const dtQueryFilter filter = FilterFor(areaMask);
  // Half sizes of the box searched around each end; an end with no admitted polygon inside it
  // gives a path without corners.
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
  // When the polygons stop short, the target moves to the point of the last one nearest the wanted
  // end, so the corners lead as far as the agent can get.
  if (!reachesEnd) query_->closestPointOnPoly(polys[polyCount - 1], end, goal, nullptr);

  float straight[kMaxCorners * 3];
  int cornerCount = 0;
  // Pulls the chain of polygons tight into corner points, with the start and the goal among them.
  if (dtStatusFailed(query_->findStraightPath(start, goal, polys, polyCount, straight, nullptr, nullptr, &cornerCount,
                                               kMaxCorners)) ||
      cornerCount == 0)
    return path;
  path.corners.reserve(cornerCount);
  for (int i = 0; i < cornerCount; ++i) path.corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
  // Detour calls a route "success" when it stops short at a wall, and a full path buffer is cut
  // without a partial flag: complete means none of that, and the end where it was asked.
  const bool cutShort = (status & (DT_PARTIAL_RESULT | DT_BUFFER_TOO_SMALL)) != 0 || !reachesEnd;
  // Measures how far snapping moved the end on the ground plane; height is left out, so a target
  // above the floor can still be reached in full.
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
  // The search box is square, so its corners lie beyond maxDistance: with a limit of 1, a point
  // 0.9 off in both x and z is 1.27 away and is refused. onMesh is left untouched on failure.
  if (glm::length(Vec2(found.x - point.x, found.z - point.z)) > maxDistance) return false;
  onMesh = found;
  return true;
}

std::vector<std::vector<Vec3>> NavMesh::Polygons() const {
  std::vector<std::vector<Vec3>> outlines;
  if (!HasMesh()) return outlines;
  const dtNavMesh& mesh = *mesh_;
  // The bake produces one tile, so tile 0 holds the whole mesh.
  const dtMeshTile* tile = mesh.getTile(0);
  for (int i = 0; i < tile->header->polyCount; ++i) {
    const dtPoly& poly = tile->polys[i];
    // Off-mesh connections are links between two points and have no outline.
    if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
    auto& outline = outlines.emplace_back();
    for (int j = 0; j < poly.vertCount; ++j) {
      // Polygons store vertex indices, and each vertex takes three floats in the tile's array.
      const float* v = &tile->verts[poly.verts[j] * 3];
      outline.emplace_back(v[0], v[1], v[2]);
    }
  }
  return outlines;
}

}  // namespace engine
