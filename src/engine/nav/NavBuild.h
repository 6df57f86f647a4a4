#pragma once
// NavBuild: Recast's tiled build of one scene's NavGeometry into Detour tiles on the world's tile
// grid (NavGrid), and what a build is made for (NavAgentShape).
//
// Every scene's tiles lie on the same grid, so any set of scenes can share one tiled Detour mesh
// (NavMesh): each scene adds its tiles when it loads and removes them when it unloads. A scene's
// mesh is built from its own colliders only: meshes of two scenes join where both reach across
// the same tile border, not where one scene's floor ends at another's.
//
// BuildNavTiles is a pure function of its input and may run on any thread.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct NavGeometry;

// Which surfaces are walkable follows from the agent the mesh is built for: slopes up to
// maxSlope, steps up to maxClimb, headroom of height, and the mesh keeps `radius` away from walls.
struct NavAgentShape {
  float radius = 0.4f;    // m
  float height = 2.0f;    // m
  float maxClimb = 0.4f;  // m
  float maxSlope = 45.0f; // degrees
  bool operator==(const NavAgentShape&) const = default;
};

// The world's tile grid: square tiles of kTileCells cells from the origin, along x and z.
struct NavGrid {
  static constexpr float kCellSize = 0.2f;     // m
  static constexpr float kCellHeight = 0.1f;   // m
  static constexpr int kTileCells = 128;
  static constexpr float kTileSize = kTileCells * kCellSize;  // 25.6 m
  // Detour's 32-bit polygon references hold the tile index, the polygon index and a salt of at
  // least 10 bits: 11 + 11 + 10.
  static constexpr int kMaxTiles = 2048;       // in the world's mesh at once
  static constexpr int kMaxTilePolys = 2048;   // in one tile
  // A scene's mesh covers at most this many tiles (32 x 32: about 820 m square).
  static constexpr int kMaxSceneTiles = 1024;
};

// One tile of Detour data at its grid place. The layer is chosen when the tile is added.
struct NavTile {
  int x = 0;
  int y = 0;
  std::vector<unsigned char> data;
};

// A scene's tiles, and the digest of the geometry and settings they were built from.
struct NavTileSet {
  uint64_t digest = 0;
  std::vector<NavTile> tiles;
  int PolygonCount() const;
};

// What tiles built from `geometry` for `shape` carry as their digest.
uint64_t NavDigest(const NavGeometry& geometry, const NavAgentShape& shape);

// Builds the tiles of `geometry`. An empty set (nothing walkable) is not an error. False, with
// `error` set, when the geometry spans too many tiles, a tile fails to build or `cancel` was set
// (checked between tiles).
bool BuildNavTiles(const NavGeometry& geometry, const NavAgentShape& shape, NavTileSet& out, std::string& error,
                   const std::atomic<bool>* cancel = nullptr);

// Builds started in this process, on any thread: the shipped game starts its levels without one.
int64_t NavBuildsStarted();

}  // namespace engine
