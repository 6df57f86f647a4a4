#pragma once
// NavMeshAgent: a walker on the navigation mesh, steered by the World's NavigationSystem (a
// DetourCrowd agent: paths, corridor, avoidance of other agents).
//
// The agent takes part while it is enabled on an active object and the mesh has a polygon near
// its object. Each frame (after routines) the system moves it toward its destination at up to
// `speed`, changing velocity by at most `acceleration` per second, and, when updatePosition is
// set, writes the new position to its object; a position written to the object by anyone else
// between frames is taken up as the agent's own (a small move; Warp for a teleport).
//
// Arrival: once the remaining distance is at most max(stoppingDistance, kArrivalEpsilon) the
// agent holds still with a velocity of exactly zero, keeping its destination; it walks again
// when the destination moves away. An agent that touches an arrived agent nearer to (nearly) the
// same destination counts as arrived too: a crowd following one target stops behind the ones who
// reached it instead of pushing into them. Its remaining distance stays what it is.
//
// A disabled agent (or one off the mesh, or in a World without navigation) plans nothing and
// reports zero velocity; SetDestination, isStopped and Warp on it do no harm.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/nav/NavPath.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent final : public Component {
 public:
  static constexpr float kArrivalEpsilon = 0.05f;

  // Designer fields, read every frame.
  float speed = 3.5f;          // m/s
  float acceleration = 8.0f;   // m/s^2
  float radius = 0.5f;         // m, for avoidance between agents
  float height = 2.0f;         // m
  float stoppingDistance = 0;  // m
  bool isStopped = false;      // hold still (velocity zero), keeping the destination and the path
  bool updatePosition = true;  // the agent moves its object
  bool updateRotation = true;  // the agent turns its object to face where it walks

  // Plans a route to `target` (the nearest mesh point to it). False when the agent is not on a
  // mesh; the destination is kept all the same.
  bool SetDestination(Vec3 target);
  Vec3 Destination() const { return destination_; }
  // Forgets the destination and the route.
  void ResetPath();
  // Moves the agent and its object to the mesh point nearest to `position`, keeping the
  // destination. False (nothing moves) when the agent is not taking part or no mesh is near.
  bool Warp(Vec3 position);

  bool IsOnNavMesh() const;
  // Velocity after avoidance (m/s); zero when stopped, arrived or not on a mesh.
  Vec3 Velocity() const;
  // Along the route to the destination (m); the straight distance while no route is known.
  float RemainingDistance() const { return remaining_; }
  bool PathPending() const;
  bool HasPath() const;
  NavPathStatus PathStatus() const;

  void AddWatchFields(TraceRecord& sample) const override;
  static void Reflect(TypeBuilder<NavMeshAgent>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavigationSystem;
  NavigationSystem* system_ = nullptr;
  int crowdIndex_ = -1;        // in the system's crowd; -1 while not in it
  Vec3 destination_{0.0f};
  bool hasDestination_ = false;
  bool requestPending_ = false;  // a destination the crowd has not been asked for yet
  bool arrived_ = false;
  float remaining_ = 0.0f;
  Vec3 lastWritten_{0.0f};     // where the system last put the object
};

}  // namespace engine
