#include "engine/nav/NavBuild.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

#include "engine/nav/NavGeometry.h"

namespace engine {

namespace {

std::atomic<int64_t> buildsStarted{0};

// Recast and Detour delete what they allocate; these hold each intermediate until the next stage.
struct RecastParts {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

rcConfig ConfigFor(const NavAgentShape& shape) {
  rcConfig cfg{};
  cfg.cs = NavGrid::kCellSize;
  cfg.ch = NavGrid::kCellHeight;
  cfg.walkableSlopeAngle = shape.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(shape.height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(shape.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(shape.radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  // Each tile is built with a margin of cells from its neighbours, so that walls near its edge
  // shape it and the erosion does not stop at tile borders.
  cfg.tileSize = NavGrid::kTileCells;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.tileSize + 2 * cfg.borderSize;
  return cfg;
}

// The geometry's triangles whose box meets a tile's build box (x and z).
struct TriangleBoxes {
  std::vector<Vec2> min, max;
  explicit TriangleBoxes(const NavGeometry& g) {
    const size_t n = g.TriangleCount();
    min.resize(n);
    max.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const Vec3 a = g.vertices[g.triangles[3 * i]], b = g.vertices[g.triangles[3 * i + 1]],
                 c = g.vertices[g.triangles[3 * i + 2]];
      min[i] = Vec2(std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}));
      max[i] = Vec2(std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z}));
    }
  }
};

enum class TileResult { Built, Empty, Failed };

TileResult BuildTile(const NavGeometry& geometry, const TriangleBoxes& boxes, const NavAgentShape& shape, int tx,
                     int ty, const NavBox& bounds, NavTile& out, std::string& error) {
  rcConfig cfg = ConfigFor(shape);
  const float margin = static_cast<float>(cfg.borderSize) * cfg.cs;
  const float tileMin[3] = {static_cast<float>(tx) * NavGrid::kTileSize, bounds.min.y,
                            static_cast<float>(ty) * NavGrid::kTileSize};
  cfg.bmin[0] = tileMin[0] - margin;
  cfg.bmin[1] = bounds.min.y;
  cfg.bmin[2] = tileMin[2] - margin;
  cfg.bmax[0] = tileMin[0] + NavGrid::kTileSize + margin;
  cfg.bmax[1] = bounds.max.y;
  cfg.bmax[2] = tileMin[2] + NavGrid::kTileSize + margin;

  std::vector<int> tris;
  std::vector<int> source;  // the geometry's triangle each one is
  for (size_t i = 0; i < boxes.min.size(); ++i) {
    if (boxes.max[i].x < cfg.bmin[0] || boxes.min[i].x > cfg.bmax[0] || boxes.max[i].y < cfg.bmin[2] ||
        boxes.min[i].y > cfg.bmax[2])
      continue;
    tris.insert(tris.end(), &geometry.triangles[3 * i], &geometry.triangles[3 * i] + 3);
    source.push_back(static_cast<int>(i));
  }
  if (tris.empty()) return TileResult::Empty;
  const int ntris = static_cast<int>(source.size());
  const float* verts = &geometry.vertices[0].x;
  const int nverts = static_cast<int>(geometry.vertices.size());

  rcContext ctx(false);
  RecastParts parts;
  auto fail = [&](const char* stage) {
    error = "the navigation mesh's tile (" + std::to_string(tx) + ", " + std::to_string(ty) + ") failed at " + stage;
    return TileResult::Failed;
  };
  if (!rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("the heightfield");
  std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
  // Recast's area 0 means "not walkable": designers' area n is stored as n + 1 until the polygons
  // get their flags.
  for (int i = 0; i < ntris; ++i) {
    if (areas[i] == RC_WALKABLE_AREA) areas[i] = static_cast<unsigned char>(geometry.areas[source[i]] + 1);
  }
  if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *parts.solid, cfg.walkableClimb))
    return fail("rasterising");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid, *parts.compact))
    return fail("the compact heightfield");
  if (!geometry.volumes.empty()) {
    // Outside the build volumes nothing is walkable: the erosion below then keeps agents off
    // the volumes' sides as off walls.
    rcCompactHeightfield& chf = *parts.compact;
    for (int z = 0; z < chf.height; ++z) {
      for (int x = 0; x < chf.width; ++x) {
        const rcCompactCell& cell = chf.cells[x + z * chf.width];
        for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
          const Vec3 p(chf.bmin[0] + (static_cast<float>(x) + 0.5f) * chf.cs, chf.bmin[1] + static_cast<float>(chf.spans[i].y) * chf.ch,
                       chf.bmin[2] + (static_cast<float>(z) + 0.5f) * chf.cs);
          if (!geometry.InsideVolumes(p)) chf.areas[i] = RC_NULL_AREA;
        }
      }
    }
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact)) return fail("eroding");
  if (!rcBuildDistanceField(&ctx, *parts.compact)) return fail("the distance field");
  if (!rcBuildRegions(&ctx, *parts.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("regions");
  if (!rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours))
    return fail("contours");
  if (parts.contours->nconts == 0) return TileResult::Empty;
  if (!rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.polys)) return fail("polygons");
  if (!rcBuildPolyMeshDetail(&ctx, *parts.polys, *parts.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *parts.detail))
    return fail("the detail mesh");
  rcPolyMesh& pm = *parts.polys;
  if (pm.npolys == 0) return TileResult::Empty;
  if (pm.npolys > NavGrid::kMaxTilePolys) {
    error = "the navigation mesh's tile (" + std::to_string(tx) + ", " + std::to_string(ty) + ") has " +
            std::to_string(pm.npolys) + " polygons, more than " + std::to_string(NavGrid::kMaxTilePolys);
    return TileResult::Failed;
  }

  for (int i = 0; i < pm.npolys; ++i) {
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
  params.walkableHeight = shape.height;
  params.walkableRadius = shape.radius;
  params.walkableClimb = shape.maxClimb;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return fail("the Detour data");
  out.x = tx;
  out.y = ty;
  out.data.assign(data, data + size);
  dtFree(data);
  return TileResult::Built;
}

}  // namespace

int NavTileSet::PolygonCount() const {
  int count = 0;
  for (const NavTile& t : tiles) {
    dtMeshHeader header;
    if (t.data.size() < sizeof header) continue;
    std::memcpy(&header, t.data.data(), sizeof header);
    count += header.polyCount;
  }
  return count;
}

uint64_t NavDigest(const NavGeometry& geometry, const NavAgentShape& shape) {
  uint64_t h = geometry.Digest();
  const float settings[] = {shape.radius, shape.height, shape.maxClimb, shape.maxSlope, NavGrid::kCellSize,
                            NavGrid::kCellHeight, static_cast<float>(NavGrid::kTileCells)};
  for (float v : settings) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  }
  return h;
}

bool BuildNavTiles(const NavGeometry& geometry, const NavAgentShape& shape, NavTileSet& out, std::string& error,
                   const std::atomic<bool>* cancel) {
  buildsStarted.fetch_add(1, std::memory_order_relaxed);
  out.digest = NavDigest(geometry, shape);
  out.tiles.clear();
  NavBox bounds;
  if (!geometry.Bounds(bounds)) return true;
  const auto first = [](float v) { return static_cast<int64_t>(std::floor(v / NavGrid::kTileSize)); };
  const int64_t x0 = first(bounds.min.x), x1 = first(bounds.max.x), y0 = first(bounds.min.z), y1 = first(bounds.max.z);
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > NavGrid::kMaxSceneTiles) {
    error = "navigation mesh: the static colliders span " + std::to_string(std::lround(bounds.max.x - bounds.min.x)) +
            " by " + std::to_string(std::lround(bounds.max.z - bounds.min.z)) +
            " m, more than a scene's mesh may cover (about 820 m square); leave far geometry out with NavMeshModifier "
            "(ignoreFromBuild) or bound the build with a NavMeshBuildVolume";
    return false;
  }
  const TriangleBoxes boxes(geometry);
  for (int64_t ty = y0; ty <= y1; ++ty) {
    for (int64_t tx = x0; tx <= x1; ++tx) {
      if (cancel && cancel->load(std::memory_order_relaxed)) {
        error = "navigation mesh: the build was cancelled";
        out.tiles.clear();
        return false;
      }
      NavTile tile;
      switch (BuildTile(geometry, boxes, shape, static_cast<int>(tx), static_cast<int>(ty), bounds, tile, error)) {
        case TileResult::Built: out.tiles.push_back(std::move(tile)); break;
        case TileResult::Empty: break;
        case TileResult::Failed: out.tiles.clear(); return false;
      }
    }
  }
  return true;
}

int64_t NavBuildsStarted() { return buildsStarted.load(std::memory_order_relaxed); }

}  // namespace engine
