#pragma once
// NavMesh: a navigation mesh and its path queries, built with Recast from NavGeometry or read
// from a baked file.
//
// Which surfaces are walkable follows from the agent the mesh is built for (NavAgentShape): slopes
// up to maxSlope, steps up to maxClimb, headroom of height, and the mesh keeps `radius` away
// from walls. Queries take feet positions; a point counts as on the mesh within kSnapHeight
// above or below it and kSnapRadius to the side.
//
// Area masks: bit n admits area n (0..15); -1 admits every area.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavPath.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

struct NavGeometry;

struct NavAgentShape {
  float radius = 0.4f;    // m
  float height = 2.0f;    // m
  float maxClimb = 0.4f;  // m
  float maxSlope = 45.0f; // degrees
  bool operator==(const NavAgentShape&) const = default;
};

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

  // Builds from geometry; an empty mesh (no walkable surface) is not an error: every query on it
  // is invalid. Returns false and logs when Recast fails.
  bool Build(const NavGeometry& geometry, const NavAgentShape& shape = {});
  // The baked file: the geometry digest it was built from, then the mesh data.
  bool Save(const std::filesystem::path& file) const;
  // Reads a baked file; false (with `error` set) when it cannot be read or is not one.
  bool Load(const std::filesystem::path& file, std::string& error);
  // What a mesh built from `geometry` for `shape` carries as its digest.
  static uint64_t DigestOf(const NavGeometry& geometry, const NavAgentShape& shape);
  // The digest a baked file was made from, without loading it; absent when unreadable.
  static bool ReadDigest(const std::filesystem::path& file, uint64_t& digest);

  bool HasMesh() const { return query_ != nullptr && polygonCount_ > 0; }
  uint64_t Digest() const { return digest_; }
  const NavAgentShape& Shape() const { return shape_; }
  int PolygonCount() const { return polygonCount_; }

  NavPath FindPath(Vec3 from, Vec3 to, int areaMask = -1) const;
  // The nearest point of the mesh within maxDistance sideways (and kSnapHeight vertically); false
  // when there is none.
  bool SamplePosition(Vec3 point, float maxDistance, Vec3& onMesh, int areaMask = -1) const;
  // Every polygon's outline, in world space, for pictures of the mesh.
  std::vector<std::vector<Vec3>> Polygons() const;

  // For the crowd, which shares the mesh; absent without a mesh.
  dtNavMesh* Detour() const { return mesh_; }
  dtNavMeshQuery* Query() const { return query_; }

 private:
  bool Adopt(unsigned char* data, int size);
  void Reset();

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::vector<unsigned char> data_;  // a copy of the tile, for saving
  NavAgentShape shape_;
  uint64_t digest_ = 0;
  int polygonCount_ = 0;
};

}  // namespace engine
