#pragma once
// NavigationSystem: a World's navigation mesh and its agents, an engine system.
//
// The mesh is a tiled Detour mesh (NavMesh) to which every loaded scene contributes its own tiles,
// made from its own static colliders (NavGeometry). A scene's part is settled at the first use of
// the mesh after the scene loaded (a query, or the frame's navigation step): from its baked file
// ("<scene>.navmesh" beside the scene file, written by `wardrounds bake`) when the file holds
// tiles made from the geometry the scene has then. The tiles are added at once and removed when
// the scene unloads; the crowd keeps running across every change, and agents that stood off the
// mesh are placed on it when tiles come under them.
//
// A scene whose baked file is missing, damaged or made from other geometry (content changed since
// it was baked) is built anew, never on the frame: on a worker thread, while the mesh serves
// queries as it was (with the stale baked tiles, if the file had some), and the result is put in
// at the next navigation step after it is ready. Log lines say when such a build starts and when
// its tiles are in use. Built tiles are kept by digest, so reloading the scene does not build again.
//
// Each frame, after routines (the Animate moment), finished builds are put in use, agents take up
// their fields and any move of their objects, the crowd advances, and agents write back
// positions and rotations.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/nav/NavBake.h"
#include "engine/nav/NavMesh.h"
#include "engine/runtime/EngineSystem.h"

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class NavMeshAgent;
class Scene;
class World;
struct NavGeometry;

class NavigationSystem final : public EngineSystem {
 public:
  // The crowd starts with room for kCrowdCapacity agents and doubles as more join, up to
  // kMaxAgents; an agent beyond that is refused with an error and stands still.
  static constexpr int kCrowdCapacity = 512;
  static constexpr int kMaxAgents = 8192;
  static constexpr float kMaxAgentRadius = 2.0f;

  // What happens to a scene that has no current baked tiles.
  enum class Builds {
    InBackground,  // the game: built on a worker thread, put in use at a later navigation step
    Awaited,       // tools and tests: built on a worker thread and waited for at the next use of the mesh
    Never,         // surveys of content (bake): nothing is built
  };

  // A scene's part of the mesh as it was settled: the geometry it had and whether its baked file
  // held tiles made from it. `problem` says what was wrong with the file (empty: nothing, or the
  // scene has no static colliders and needs none).
  struct Settled {
    const Scene& scene;
    const NavGeometry& geometry;
    uint64_t digest;
    bool baked;
    std::string problem;
  };

  // Takes in the agents already enabled in `world`: world.AddSystem<NavigationSystem>(world).
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // `world`'s navigation; absent when it has none.
  static NavigationSystem* Of(const World& world);
  // Where the baked mesh of the scene file `sceneFile` lives.
  static std::filesystem::path BakedFile(const std::filesystem::path& sceneFile);

  // The mesh of the loaded scenes, after settling the scenes loaded since the last use.
  const NavMesh& Mesh();
  // Whether every loaded scene's part came from its baked file (scenes without static colliders
  // need none); false while any is built or waits for a build.
  bool MeshWasBaked();
  // Builds this system started (in this World), and whether any is under way.
  int64_t BuildsStarted() const { return buildsStarted_; }
  bool Building() const { return !jobs_.empty(); }
  void SetBuilds(Builds builds) { builds_ = builds; }
  // Waits for the builds under way and puts their tiles in use (tools, and tests that wait for
  // the background).
  void FinishBuilds();
  // Settles every loaded scene again at the next use (after a change of colliders outside a load).
  void Invalidate();
  // Polygons of `scene`'s part in the mesh now; 0 when it has none.
  int PolygonsOf(const Scene& scene) const;
  // Called whenever a scene's part is settled (the tools' survey of content).
  void OnSettled(std::function<void(const Settled&)> listener) { settledListeners_.push_back(std::move(listener)); }

  NavPath FindPath(Vec3 from, Vec3 to, int areaMask = -1) { return Mesh().FindPath(from, to, areaMask); }

  void Animate(float deltaTime) override;

 private:
  friend class NavMeshAgent;
  struct Part;
  struct Job;
  struct CachedBake;

  void Sync();
  void Settle(Scene& scene, Part& part);
  void Serve(Part& part, const NavTileSet& tiles);
  void StartBuild(const NavGeometry& geometry, uint64_t digest, const std::string& sceneName, const std::string& why);
  void CollectBuilds(bool wait);
  const CachedBake& BakeOf(const Scene& scene);
  void PlaceStrandedAgents();

  void MakeCrowd(int capacity);
  bool GrowCrowd();
  void Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);
  void AddToCrowd(NavMeshAgent& agent);
  void RemoveFromCrowd(NavMeshAgent& agent);
  void BeforeStep(NavMeshAgent& agent);
  void AfterStep(NavMeshAgent& agent, Vec3 before, bool wasArrived);
  // Whether `agent` touches an agent that has arrived at (nearly) the same destination and is
  // nearer to it: a crowd following one target then stops behind those who reached it.
  bool QueuedBehindArrived(const NavMeshAgent& agent, const dtCrowdAgent& ag) const;
  void Request(NavMeshAgent& agent);
  // The mesh point nearest to `point` (false: none near), kept for the next asker: the agents
  // that follow one target all ask for its point.
  bool Snap(Vec3 point, uint64_t& ref, Vec3& nearest);
  bool Warp(NavMeshAgent& agent, Vec3 position);
  void Halt(NavMeshAgent& agent);
  const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;

  World& world_;
  NavMesh mesh_;
  NavAgentShape shape_;
  Builds builds_ = Builds::InBackground;
  std::shared_ptr<std::vector<int>> announced_;  // ids of scenes loaded since; shared with the load listener
  std::vector<std::unique_ptr<Part>> parts_;     // one per loaded scene that was announced
  std::vector<std::unique_ptr<Job>> jobs_;
  std::vector<std::shared_ptr<const NavTileSet>> built_;  // the latest builds, newest last
  std::vector<uint64_t> failed_;                          // digests whose build failed: not tried again
  std::map<std::filesystem::path, std::unique_ptr<CachedBake>> bakes_;
  std::vector<std::function<void(const Settled&)>> settledListeners_;
  int64_t buildsStarted_ = 0;
  uint64_t placedAt_ = 0;  // the mesh generation the agents were last placed for

  dtCrowd* crowd_ = nullptr;
  int crowdCapacity_ = 0;
  std::vector<NavMeshAgent*> agents_;  // every enabled agent, in or out of the crowd
  std::vector<NavMeshAgent*> byCrowdIndex_;  // during a step: the agent at each crowd index
  std::vector<std::pair<Vec3, bool>> beforeStep_;  // per crowd agent: position and arrival before the step
  struct Snapped {
    Vec3 point{0.0f};
    uint64_t ref = 0;
    Vec3 nearest{0.0f};
    bool known = false;  // for this mesh
  } lastSnap_;
};

}  // namespace engine
