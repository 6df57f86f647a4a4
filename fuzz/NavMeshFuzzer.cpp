// libFuzzer target for baked navigation meshes: NavBake's reader, without its hash (a fuzzer would
// almost never match it, and everything the hash guards is checked again after it), then every
// tile set it accepts added to a world's tiled mesh as scenes add them, and a path query across
// each. Beyond not crashing or leaking, it checks that a refused file is refused with a message
// and leaves nothing behind.

#include <DetourNavMesh.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "engine/nav/NavBake.h"
#include "engine/nav/NavMesh.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_navmesh: %s\n", what.c_str());
  std::abort();
}

// The middle of a tile's bounds, from its Detour header (the reader has checked it is there).
engine::Vec3 Middle(const engine::NavTile& tile) {
  dtMeshHeader header;
  std::memcpy(&header, tile.data.data(), sizeof header);
  return {(header.bmin[0] + header.bmax[0]) * 0.5f, (header.bmin[1] + header.bmax[1]) * 0.5f,
          (header.bmin[2] + header.bmax[2]) * 0.5f};
}

// A route from the first tile of a set to its last, and a point snapped onto it.
void QueryAcross(const engine::NavMesh& mesh, const engine::NavTileSet& set) {
  const engine::Vec3 from = Middle(set.tiles.front());
  (void)mesh.FindPath(from, Middle(set.tiles.back()));
  engine::Vec3 onMesh;
  (void)mesh.SamplePosition(from, engine::NavMesh::kSnapRadius, onMesh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::NavBake bake;
  std::string error;
  if (!engine::NavBake::Parse(data, size, "Fuzz.navmesh", bake, error, false)) {
    if (error.rfind("Fuzz.navmesh: ", 0) != 0) Fail("a refusal that does not name the file: " + error);
    if (!bake.variants.empty()) Fail("a refused file left tile sets behind");
    return 0;
  }
  engine::NavMesh mesh;
  for (const engine::NavTileSet& set : bake.variants) {
    if (set.tiles.empty()) continue;
    const std::vector<uint64_t> refs = mesh.AddTiles(set);
    QueryAcross(mesh, set);
    (void)mesh.Polygons();
    mesh.RemoveTiles(refs);
  }
  // Every set at once too: tiles of several sets at one place go into layers.
  std::vector<std::vector<uint64_t>> all;
  for (const engine::NavTileSet& set : bake.variants) all.push_back(mesh.AddTiles(set));
  for (const engine::NavTileSet& set : bake.variants)
    if (!set.tiles.empty()) QueryAcross(mesh, set);
  for (const auto& refs : all) mesh.RemoveTiles(refs);
  if (mesh.TileCount() != 0) Fail("tiles left after removing every tile added");
  return 0;
}
