#pragma once
// NavigationSystem: a World's navigation mesh and its agents, an engine system.
//
// The mesh covers the static colliders of every loaded scene (NavGeometry). It is made on first
// use after a scene load, so an environment scene added to a level makes it anew: from a baked
// file of a loaded scene ("<scene>.navmesh" beside the scene file, written by `wardrounds bake`)
// when that file was made from the same geometry, otherwise by a build.
//
// Each frame, after routines (the Animate moment), agents take up their fields and any move of
// their objects, the crowd advances, and agents write back positions and rotations.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/runtime/EngineSystem.h"

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class NavMeshAgent;
class World;

class NavigationSystem final : public EngineSystem {
 public:
  static constexpr int kMaxAgents = 512;
  static constexpr float kMaxAgentRadius = 2.0f;

  // Takes in the agents already enabled in `world`: world.AddSystem<NavigationSystem>(world).
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // `world`'s navigation; absent when it has none.
  static NavigationSystem* Of(const World& world);
  // Where the baked mesh of the scene file `sceneFile` lives.
  static std::filesystem::path BakedFile(const std::filesystem::path& sceneFile);

  // The mesh of the loaded scenes, made now if a load happened since it was last made.
  const NavMesh& Mesh();
  // Whether the mesh of the loaded scenes came from a baked file (false: built).
  bool MeshWasBaked() {
    Mesh();
    return meshWasBaked_;
  }
  // Makes the mesh again on next use (after a change of colliders outside a scene load).
  void Invalidate() { *dirty_ = true; }

  NavPath FindPath(Vec3 from, Vec3 to, int areaMask = -1) { return Mesh().FindPath(from, to, areaMask); }

  void Animate(float deltaTime) override;

 private:
  friend class NavMeshAgent;
  void Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);
  void AddToCrowd(NavMeshAgent& agent);
  void RemoveFromCrowd(NavMeshAgent& agent);
  void MakeMesh();
  void BeforeStep(NavMeshAgent& agent);
  void AfterStep(NavMeshAgent& agent, Vec3 before, bool wasArrived);
  void Request(NavMeshAgent& agent);
  // The mesh point nearest to `point` (false: none near), kept for the next asker: the agents
  // that follow one target all ask for its point.
  bool Snap(Vec3 point, uint64_t& ref, Vec3& nearest);
  bool Warp(NavMeshAgent& agent, Vec3 position);
  void Halt(NavMeshAgent& agent);
  const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;

  World& world_;
  NavMesh mesh_;
  std::shared_ptr<bool> dirty_;  // shared with the scene-load listener, which may outlive this
  bool meshWasBaked_ = false;
  dtCrowd* crowd_ = nullptr;
  std::vector<NavMeshAgent*> agents_;  // every enabled agent, in or out of the crowd
  std::vector<std::pair<Vec3, bool>> beforeStep_;  // per crowd agent: position and arrival before the step
  struct Snapped {
    Vec3 point{0.0f};
    uint64_t ref = 0;
    Vec3 nearest{0.0f};
    bool known = false;  // for this mesh
  } lastSnap_;
};

}  // namespace engine
