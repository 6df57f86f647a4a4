/*
 * Turns a scene's triangles into serialized Detour tiles on the world grid. BuildNavTiles derives
 * the range of grid tiles from the geometry's bounds and sends each one through BuildTile, which
 * runs the Recast stages in order and copies the finished bytes into a NavTile. Once the last tile
 * is built, SwitchOffSmallIslands links them in a temporary mesh and clears the flags of islands
 * that are too small in total, so it has to see the complete set. Tiles left without an enabled
 * polygon are then dropped. The only state that outlives a call is the counter of started builds.
 */
#include "engine/nav/NavBuild.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/nav/NavGeometry.h"

namespace engine {

namespace {

// Atomic because builds may start on several threads at once. It counts starts, so cancelled,
// failed and empty builds are included.
std::atomic<int64_t> buildsStarted{0};

// Recast and Detour delete what they allocate; these hold each intermediate until the next stage.
struct RecastParts {
  // The destructor frees all five parts, which lets BuildTile return from the middle of any stage
  // without cleaning up by hand.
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

// Converts the agent's metres into Recast's cells. Height and radius round up so that the
// clearance is not less than asked, and the climb rounds down so that no higher step is accepted.
// The default agent gives a height of 2.0 / 0.1 = 20 cells, a climb of 0.4 / 0.1 = 4 and a radius
// of 0.4 / 0.2 = 2.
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
  // Region areas are counted in cells: 64 cells of 0.2 m by 0.2 m are 2.56 m². BuildNavTiles uses
  // the same number again as the limit for islands that span several tiles.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  // Each tile is built with a margin of cells from its neighbours, so that walls near its edge
  // shape it and the erosion does not stop at tile borders.
  cfg.tileSize = NavGrid::kTileCells;
  // The margin has to exceed the radius, because erosion eats that many cells inward from the rim
  // of the field. With a radius of 2 cells the border is 5 cells (1 m), and the field is 128 + 2 *
  // 5 = 138 cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.tileSize + 2 * cfg.borderSize;
  return cfg;
}

// The geometry's triangles whose box meets a tile's build box (x and z).
struct TriangleBoxes {
  // In these Vec2 values, y holds the world's z. The boxes are computed once per build, so each
  // tile only compares numbers instead of reading the vertices of every triangle again.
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

// Empty means that nothing walkable came out, which the build accepts. Failed comes with the error
// text already set.
enum class TileResult { Built, Empty, Failed };

// Where a tile's polygons start in its data (Detour's layout: header, vertices, polygons, ...).
size_t PolygonsOffset(const dtMeshHeader& h) {
  // Rounds up to a multiple of 4, as Detour does for each section of a tile: 5 becomes 8, and 8
  // stays 8.
  auto align4 = [](size_t n) { return (n + 3) & ~size_t{3}; };
  return align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
}

// Recast drops walkable islands smaller than its minimum region area, but within one tile only: an
// island cut by a tile border (a desk's top, the top of a box) survives as pieces in each tile.
// Across the scene's tiles, put together as Detour links them, such islands are switched off (their
// polygons get no flags, so no query finds them).
void SwitchOffSmallIslands(NavTileSet& set, float minArea) {
  if (set.tiles.empty()) return;
  dtNavMeshParams params{};
  params.tileWidth = params.tileHeight = NavGrid::kTileSize;
  // The temporary mesh needs room for this one scene only. Its origin stays at zero and its tile
  // size is the grid's, so that tiles which share a border are linked here as they would be in the
  // world's mesh.
  params.maxTiles = static_cast<int>(set.tiles.size());
  params.maxPolys = NavGrid::kMaxTilePolys;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    return;
  }
  std::vector<dtTileRef> refs;
  for (const NavTile& tile : set.tiles) {
    // The mesh gets a copy because addTile writes links into the data it is given. The bytes in
    // the set stay as they were built.
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.data.size(), DT_ALLOC_PERM));
    std::memcpy(data, tile.data.data(), tile.data.size());
    dtTileRef ref = 0;
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile.data.size()), DT_TILE_FREE_DATA, 0, &ref))) dtFree(data);
    // A failed tile still pushes its zero ref, which keeps refs, island and set.tiles parallel:
    // index t means the same tile in all three.
    refs.push_back(ref);
  }
  // Each polygon's island, by a walk over the links from polygon to polygon.
  std::vector<std::vector<int>> island(set.tiles.size());
  std::vector<float> islandArea;
  const dtNavMesh& m = *mesh;
  for (size_t t = 0; t < refs.size(); ++t) {
    const dtMeshTile* tile = refs[t] ? m.getTileByRef(refs[t]) : nullptr;
    // -1 marks a polygon that is not yet visited. A tile that could not be added gets an empty
    // list, so its polygons keep their flags.
    island[t].assign(tile ? static_cast<size_t>(tile->header->polyCount) : 0, -1);
  }
  // Finds a tile's index in the set from Detour's pointer by a linear search, and gives -1 for a
  // tile that is not in the set.
  auto indexOf = [&](const dtMeshTile* tile) {
    for (size_t t = 0; t < refs.size(); ++t) {
      if (refs[t] && m.getTileByRef(refs[t]) == tile) return static_cast<int>(t);
    }
    return -1;
  };
  std::vector<std::pair<int, int>> stack;
  for (size_t t = 0; t < refs.size(); ++t) {
    for (size_t p = 0; p < island[t].size(); ++p) {
      // An island's id is its index in islandArea. Polygons are labelled when they are pushed, not
      // when they are popped, so each one enters the stack once and its area is added once.
      if (island[t][p] >= 0) continue;
      const int id = static_cast<int>(islandArea.size());
      islandArea.push_back(0.0f);
      island[t][p] = id;
      stack.emplace_back(static_cast<int>(t), static_cast<int>(p));
      while (!stack.empty()) {
        const auto [ti, pi] = stack.back();
        stack.pop_back();
        const dtMeshTile* tile = m.getTileByRef(refs[static_cast<size_t>(ti)]);
        const dtPoly& poly = tile->polys[pi];
        // Splits the convex polygon into a fan around its first vertex: a quad gives the triangles
        // (0, 1, 2) and (0, 2, 3). Only x and z enter the cross product, so the sum is the area
        // seen from above and a slope does not enlarge it.
        for (int k = 2; k < poly.vertCount; ++k) {
          const float* a = &tile->verts[poly.verts[0] * 3];
          const float* b = &tile->verts[poly.verts[k - 1] * 3];
          const float* c = &tile->verts[poly.verts[k] * 3];
          islandArea[static_cast<size_t>(id)] +=
              0.5f * std::abs((b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]));
        }
        // A polygon's links form a list inside its tile and lead to neighbours in the same tile as
        // well as across a border. That is how pieces on both sides of a border end up with one
        // id.
        for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
          const dtMeshTile* next = nullptr;
          const dtPoly* nextPoly = nullptr;
          m.getTileAndPolyByRefUnsafe(tile->links[l].ref, &next, &nextPoly);
          const int nt = indexOf(next);
          if (nt < 0) continue;
          const auto np = static_cast<size_t>(nextPoly - next->polys);
          if (island[static_cast<size_t>(nt)][np] >= 0) continue;
          island[static_cast<size_t>(nt)][np] = id;
          stack.emplace_back(nt, static_cast<int>(np));
        }
      }
    }
  }
  // The labels and areas live outside the mesh, so it can go before the set's own bytes are
  // edited. Freeing it also frees the tile copies it took over.
  dtFreeNavMesh(mesh);
  for (size_t t = 0; t < set.tiles.size(); ++t) {
    std::vector<unsigned char>& data = set.tiles[t].data;
    dtMeshHeader header;
    std::memcpy(&header, data.data(), sizeof header);
    for (size_t p = 0; p < island[t].size(); ++p) {
      // The area compared is the whole island's, not the tile's share. With a limit of 2.56 m²,
      // pieces of 1.5 m² on either side of a border add up to 3.0 m² and stay, while a lone piece
      // of 1.5 m² is switched off.
      if (islandArea[static_cast<size_t>(island[t][p])] >= minArea) continue;
      // The flags are overwritten in place inside the serialized tile, so its size and the offsets
      // of everything after them do not change.
      const size_t at = PolygonsOffset(header) + sizeof(dtPoly) * p + offsetof(dtPoly, flags);
      const unsigned short none = 0;
      std::memcpy(&data[at], &none, sizeof none);
    }
  }
}

// Runs Recast's stages for one grid tile. Each stage reads what the one before it left in `parts`,
// so their order is fixed. `out` is written only after Detour has produced its data, and `error`
// only when the result is Failed.
TileResult BuildTile(const NavGeometry& geometry, const TriangleBoxes& boxes, const NavAgentShape& shape, int tx,
                     int ty, const NavBox& bounds, NavTile& out, std::string& error) {
  rcConfig cfg = ConfigFor(shape);
  const float margin = static_cast<float>(cfg.borderSize) * cfg.cs;
  const float tileMin[3] = {static_cast<float>(tx) * NavGrid::kTileSize, bounds.min.y,
                            static_cast<float>(ty) * NavGrid::kTileSize};
  // The build box is the tile plus the margin on all four sides. For tile x = 1 and a margin of 1
  // m it runs from 25.6 - 1 = 24.6 to 51.2 + 1 = 52.2, which is 27.6 m or 138 cells, matching
  // cfg.width.
  cfg.bmin[0] = tileMin[0] - margin;
  cfg.bmin[1] = bounds.min.y;
  cfg.bmin[2] = tileMin[2] - margin;
  cfg.bmax[0] = tileMin[0] + NavGrid::kTileSize + margin;
  cfg.bmax[1] = bounds.max.y;
  cfg.bmax[2] = tileMin[2] + NavGrid::kTileSize + margin;

  std::vector<int> tris;
  std::vector<int> source;  // the geometry's triangle each one is
  for (size_t i = 0; i < boxes.min.size(); ++i) {
    // The comparisons are strict, so a triangle that just touches the build box is kept. The y of
    // these boxes is compared with index 2 because it holds z.
    if (boxes.max[i].x < cfg.bmin[0] || boxes.min[i].x > cfg.bmax[0] || boxes.max[i].y < cfg.bmin[2] ||
        boxes.min[i].y > cfg.bmax[2])
      continue;
    // The indices still point into the complete vertex array, which is handed to Recast as it is.
    // Only the triangle list is cut down to the tile.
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
  // All triangles start as not walkable, and Recast then marks those that face up and are no
  // steeper than the slope limit. Steep triangles are still rasterised, as obstacles.
  std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
  // Recast's area 0 means "not walkable": designers' area n is stored as n + 1 until the polygons
  // get their flags.
  for (int i = 0; i < ntris; ++i) {
    // Only triangles that Recast found walkable take the designers' area. With areas up to 15 the
    // stored value is at most 16, which stays clear of RC_WALKABLE_AREA.
    if (areas[i] == RC_WALKABLE_AREA) areas[i] = static_cast<unsigned char>(geometry.areas[source[i]] + 1);
  }
  if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *parts.solid, cfg.walkableClimb))
    return fail("rasterising");
  // This filter makes low obstacles such as kerbs walkable again, so it has to run before the
  // ledge filter; the other way round it could undo what that one ruled out.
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
          // The test point is the middle of the cell in x and z, at the height of the span's
          // floor. A floor therefore counts as inside by its surface, not by the space above it.
          const Vec3 p(chf.bmin[0] + (static_cast<float>(x) + 0.5f) * chf.cs, chf.bmin[1] + static_cast<float>(chf.spans[i].y) * chf.ch,
                       chf.bmin[2] + (static_cast<float>(z) + 0.5f) * chf.cs);
          if (!geometry.InsideVolumes(p)) chf.areas[i] = RC_NULL_AREA;
        }
      }
    }
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact)) return fail("eroding");
  if (!rcBuildDistanceField(&ctx, *parts.compact)) return fail("the distance field");
  // Regions are grown from the distance field, which therefore comes first. Passing the border
  // size keeps the margin cells out of the regions, so no polygons are made for ground that
  // belongs to the neighbouring tiles.
  if (!rcBuildRegions(&ctx, *parts.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("regions");
  if (!rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours))
    return fail("contours");
  // Geometry without walkable ground, such as a tile with only steep faces, ends here as Empty and
  // not as an error.
  if (parts.contours->nconts == 0) return TileResult::Empty;
  if (!rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.polys)) return fail("polygons");
  if (!rcBuildPolyMeshDetail(&ctx, *parts.polys, *parts.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *parts.detail))
    return fail("the detail mesh");
  rcPolyMesh& pm = *parts.polys;
  if (pm.npolys == 0) return TileResult::Empty;
  // The limit is what NavMesh reserves for polygon indices in its references, so a larger tile
  // could not be addressed there.
  if (pm.npolys > NavGrid::kMaxTilePolys) {
    error = "the navigation mesh's tile (" + std::to_string(tx) + ", " + std::to_string(ty) + ") has " +
            std::to_string(pm.npolys) + " polygons, more than " + std::to_string(NavGrid::kMaxTilePolys);
    return TileResult::Failed;
  }

  for (int i = 0; i < pm.npolys; ++i) {
    // Undoes the shift by one and turns the area into a single flag bit. Area 3 was stored as 4,
    // becomes 3 again and gets the flag 1 << 3 = 8. The highest area, 15, uses the last bit of the
    // 16-bit flags.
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
  // Detour takes the agent's measures in metres, unlike the cell counts in cfg.
  params.walkableHeight = shape.height;
  params.walkableRadius = shape.radius;
  params.walkableClimb = shape.maxClimb;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  // These bounds are the tile's own: Recast has already taken the margin off them when it built
  // the contours.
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
  // Detour allocated the buffer, so it goes back through dtFree once the vector has its copy.
  dtFree(data);
  // Detour sizes the search tree for 2n nodes but fills 2n - 1 (a binary tree over n polygons):
  // the last node stays zero, a leaf of polygon 0 at the tile's corner, which a query clamped to
  // that corner then finds however far away it is. The tree is the last part of the data: cut it.
  dtMeshHeader header;
  std::memcpy(&header, out.data.data(), sizeof header);
  // With 3 polygons the header says 6 nodes and 5 are kept. The check on off-mesh connections
  // matters because their data would follow the tree, and cutting the end would then remove the
  // wrong bytes.
  if (header.bvNodeCount == 2 * header.polyCount && header.offMeshConCount == 0) {
    header.bvNodeCount = 2 * header.polyCount - 1;
    std::memcpy(out.data.data(), &header, sizeof header);
    out.data.resize(out.data.size() - sizeof(dtBVNode));
  }
  return TileResult::Built;
}

}  // namespace

// Counts the polygons that still have flags, reading the serialized bytes without a Detour mesh.
// Data too short for a header counts as zero, and a truncated tile is counted up to its last whole
// polygon.
int NavTileSet::PolygonCount() const {
  int count = 0;
  for (const NavTile& t : tiles) {
    dtMeshHeader header;
    if (t.data.size() < sizeof header) continue;
    std::memcpy(&header, t.data.data(), sizeof header);
    for (int p = 0; p < header.polyCount; ++p) {
      dtPoly poly;
      const size_t at = PolygonsOffset(header) + sizeof poly * static_cast<size_t>(p);
      if (at + sizeof poly > t.data.size()) break;
      std::memcpy(&poly, &t.data[at], sizeof poly);
      if (poly.flags != 0) ++count;
    }
  }
  return count;
}

uint64_t NavDigest(const NavGeometry& geometry, const NavAgentShape& shape) {
  uint64_t h = geometry.Digest();
  // The settings are mixed in by their exact bits and in this order. Each step is reversible, so a
  // change to one of them alone always changes the result.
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
  // Set before any return, so a scene without geometry also carries the digest that shows it is up
  // to date.
  out.digest = NavDigest(geometry, shape);
  out.tiles.clear();
  NavBox bounds;
  if (!geometry.Bounds(bounds)) return true;
  // Floor, not truncation, so that coordinates below zero get tiles of their own: 30 m lies in
  // tile 1 and -0.1 m in tile -1.
  const auto first = [](float v) { return static_cast<int64_t>(std::floor(v / NavGrid::kTileSize)); };
  const int64_t x0 = first(bounds.min.x), x1 = first(bounds.max.x), y0 = first(bounds.min.z), y1 = first(bounds.max.z);
  // Both ends of the range count, hence the + 1. A span of 32 by 32 tiles is exactly 1024 and
  // passes; 33 by 32 is 1056 and is refused.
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
      // The flag carries no other data, so a relaxed load is enough. A tile already under way is
      // finished first, and a cancelled build leaves no tiles behind.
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
  const rcConfig cfg = ConfigFor(shape);
  // The limit in square metres: 64 * 0.2 * 0.2 = 2.56.
  SwitchOffSmallIslands(out, static_cast<float>(cfg.minRegionArea) * cfg.cs * cfg.cs);
  // Runs after the islands are switched off, because that can leave a tile with polygons but none
  // enabled. Such a tile would only take up a slot in the world's mesh.
  std::erase_if(out.tiles, [](const NavTile& tile) { return NavTileSet{0, {tile}}.PolygonCount() == 0; });
  return true;
}

int64_t NavBuildsStarted() { return buildsStarted.load(std::memory_order_relaxed); }

}  // namespace engine
