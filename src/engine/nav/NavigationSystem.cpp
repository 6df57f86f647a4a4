#include "engine/nav/NavigationSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/World.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

Vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }
void Copy(float* out, Vec3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
void Zero(float* v) { Copy(v, kVecZero); }

// How far a destination may move between requests and still be followed by sliding the route's end.
constexpr float kRetargetDistance = 1.0f;

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(a.radius, 0.01f, NavigationSystem::kMaxAgentRadius);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

// Along the agent's next corners, then straight on to the goal when they stop short of it.
float DistanceAlongCorners(const dtCrowdAgent& ag) {
  Vec3 from = ToVec(ag.npos);
  float distance = 0.0f;
  bool end = false;
  for (int i = 0; i < ag.ncorners; ++i) {
    const Vec3 corner = ToVec(&ag.cornerVerts[3 * i]);
    distance += Distance(from, corner);
    from = corner;
    end = (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) != 0;
  }
  if (!end) distance += Distance(from, ToVec(ag.targetPos));
  return distance;
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : world_(world), dirty_(std::make_shared<bool>(true)) {
  world.Scenes().AddLoadedListener([dirty = dirty_](Scene&, LoadMode) { *dirty = true; });
  for (NavMeshAgent* agent : world.Graph().FindObjectsOfType<NavMeshAgent>()) {
    if (agent->IsActiveAndEnabled()) Join(*agent);
  }
}

NavigationSystem::~NavigationSystem() {
  for (NavMeshAgent* agent : agents_) {
    agent->system_ = nullptr;
    agent->crowdIndex_ = -1;
  }
  dtFreeCrowd(crowd_);
}

NavigationSystem* NavigationSystem::Of(const World& world) { return world.GetSystem<NavigationSystem>(); }

std::filesystem::path NavigationSystem::BakedFile(const std::filesystem::path& sceneFile) {
  std::filesystem::path baked = sceneFile;
  return baked.replace_extension(".navmesh");
}

const NavMesh& NavigationSystem::Mesh() {
  if (*dirty_) MakeMesh();
  return mesh_;
}

void NavigationSystem::MakeMesh() {
  *dirty_ = false;
  lastSnap_.known = false;
  for (NavMeshAgent* agent : agents_) RemoveFromCrowd(*agent);
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;

  const NavGeometry geometry = NavGeometry::FromScene(world_.Graph());
  meshWasBaked_ = false;
  bool loaded = false;
  for (Scene* scene : world_.Graph().LoadedScenes()) {
    if (scene->IsPersistent()) continue;
    const auto file = BakedFile(world_.Assets().ScenesDirectory() / (scene->Name() + ".yaml"));
    uint64_t digest = 0;
    if (!NavMesh::ReadDigest(file, digest) || digest != NavMesh::DigestOf(geometry, mesh_.Shape())) continue;
    std::string error;
    if (mesh_.Load(file, error)) {
      loaded = meshWasBaked_ = true;
      break;
    }
    Log::Warning(error);
  }
  if (!loaded) mesh_.Build(geometry, mesh_.Shape());

  if (mesh_.HasMesh()) {
    crowd_ = dtAllocCrowd();
    if (!crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_.Detour())) {
      Log::Error("navigation: the crowd could not be made; agents stand still");
      dtFreeCrowd(crowd_);
      crowd_ = nullptr;
    } else {
      // The crowd's default avoidance samples five levels deep, most of a frame's cost for a
      // crowd; two levels still steer agents apart smoothly.
      dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
      avoidance.adaptiveDivs = 7;
      avoidance.adaptiveRings = 2;
      avoidance.adaptiveDepth = 2;
      crowd_->setObstacleAvoidanceParams(0, &avoidance);
    }
  }
  for (NavMeshAgent* agent : agents_) AddToCrowd(*agent);
}

void NavigationSystem::Join(NavMeshAgent& agent) {
  agent.system_ = this;
  agents_.push_back(&agent);
  if (!*dirty_) AddToCrowd(agent);  // otherwise the coming MakeMesh adds it
}

void NavigationSystem::Leave(NavMeshAgent& agent) {
  RemoveFromCrowd(agent);
  std::erase(agents_, &agent);
  agent.system_ = nullptr;
}

void NavigationSystem::AddToCrowd(NavMeshAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ >= 0) return;
  const Vec3 position = agent.GetTransform().Position();
  const dtCrowdAgentParams params = ParamsOf(agent);
  agent.crowdIndex_ = crowd_->addAgent(&position.x, &params);
  if (agent.crowdIndex_ < 0) {
    Log::Warning("navigation: more than " + std::to_string(kMaxAgents) + " agents; this one stands still", &agent);
    return;
  }
  agent.lastWritten_ = position;
  agent.requestPending_ = agent.hasDestination_;
}

void NavigationSystem::RemoveFromCrowd(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

const dtCrowdAgent* NavigationSystem::CrowdAgent(const NavMeshAgent& agent) const {
  if (!crowd_ || agent.crowdIndex_ < 0) return nullptr;
  return crowd_->getAgent(agent.crowdIndex_);
}

void NavigationSystem::Request(NavMeshAgent& agent) {
  agent.requestPending_ = false;
  const dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) return;
  uint64_t snappedRef = 0;
  Vec3 snapped;
  if (!Snap(agent.destination_, snappedRef, snapped)) {
    // Nowhere near the mesh: the crowd reports the request as failed, the route as invalid.
    crowd_->resetMoveTarget(agent.crowdIndex_);
    crowd_->getEditableAgent(agent.crowdIndex_)->targetState = DT_CROWDAGENT_TARGET_FAILED;
    return;
  }
  // A destination that only moved a little (a walker following someone) slides the end of the
  // current route along the mesh instead of planning anew; a full plan per agent per step
  // floods the crowd's path queue.
  const auto ref = static_cast<dtPolyRef>(snappedRef);
  dtCrowdAgent* editable = crowd_->getEditableAgent(agent.crowdIndex_);
  if (editable->targetState == DT_CROWDAGENT_TARGET_VALID && editable->corridor.getPathCount() > 0 &&
      Distance(snapped, ToVec(editable->targetPos)) <= kRetargetDistance) {
    editable->corridor.moveTargetPosition(&snapped.x, mesh_.Query(), crowd_->getFilter(0));
    if (Distance(ToVec(editable->corridor.getTarget()), snapped) <= NavMesh::kArrivalTolerance) {
      Copy(editable->targetPos, ToVec(editable->corridor.getTarget()));
      editable->targetRef = editable->corridor.getLastPoly();
      return;
    }
  }
  crowd_->requestMoveTarget(agent.crowdIndex_, ref, &snapped.x);
}

bool NavigationSystem::Snap(Vec3 point, uint64_t& ref, Vec3& nearest) {
  if (!lastSnap_.known || lastSnap_.point != point) {
    dtPolyRef found = 0;
    crowd_->getNavMeshQuery()->findNearestPoly(&point.x, crowd_->getQueryExtents(), crowd_->getFilter(0), &found,
                                               &lastSnap_.nearest.x);
    lastSnap_.point = point;
    lastSnap_.ref = found;
    lastSnap_.known = true;
  }
  ref = lastSnap_.ref;
  nearest = lastSnap_.nearest;
  return ref != 0;
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vec3 position) {
  const dtCrowdAgent* current = CrowdAgent(agent);
  if (!current) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  crowd_->getNavMeshQuery()->findNearestPoly(&position.x, crowd_->getQueryExtents(), crowd_->getFilter(0), &ref, nearest);
  if (ref == 0) return false;
  // The crowd has no teleport: reset the agent's corridor and motion where it now stands.
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  ag->corridor.reset(ref, nearest);
  ag->boundary.reset();
  Copy(ag->npos, ToVec(nearest));
  Zero(ag->vel);
  Zero(ag->nvel);
  Zero(ag->dvel);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  ag->ncorners = 0;
  ag->targetState = DT_CROWDAGENT_TARGET_NONE;
  agent.requestPending_ = agent.hasDestination_;
  agent.arrived_ = false;
  const Vec3 placed = ToVec(nearest);
  agent.GetTransform().SetPosition(placed);
  agent.lastWritten_ = placed;
  return true;
}

void NavigationSystem::Halt(NavMeshAgent& agent) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  Zero(ag->vel);
  Zero(ag->nvel);
  Zero(ag->dvel);
}

void NavigationSystem::BeforeStep(NavMeshAgent& agent) {
  const dtCrowdAgentParams params = ParamsOf(agent);
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  if (agent.updatePosition) {
    const Vec3 position = agent.GetTransform().Position();
    if (position != agent.lastWritten_) Copy(ag->npos, position);  // the crowd moves its corridor there
  }
  if (agent.requestPending_) Request(agent);
}

void NavigationSystem::AfterStep(NavMeshAgent& agent, Vec3 before, bool wasArrived) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  const bool routed = agent.hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
  agent.remaining_ = routed ? DistanceAlongCorners(*ag) : agent.hasDestination_ ? Distance(ToVec(ag->npos), agent.destination_) : 0.0f;
  const float stop = std::max(agent.stoppingDistance, NavMeshAgent::kArrivalEpsilon);
  // Held agents do not creep: a stopped or arrived agent keeps the place it had before the step.
  if (agent.isStopped || (routed && wasArrived && agent.remaining_ <= stop + 0.01f)) {
    Copy(ag->npos, before);
    Halt(agent);
    agent.remaining_ = routed ? DistanceAlongCorners(*ag) : agent.remaining_;
  }
  agent.arrived_ = routed && agent.remaining_ <= stop;
  if (agent.arrived_) Halt(agent);

  Transform& t = agent.GetTransform();
  const Vec3 position = ToVec(ag->npos);
  if (agent.updatePosition) {
    t.SetPosition(position);
    agent.lastWritten_ = position;
  }
  const Vec3 flat(ag->nvel[0], 0.0f, ag->nvel[2]);
  if (agent.updateRotation && glm::length(flat) > 0.01f) t.SetRotation(LookRotation(flat));
}

void NavigationSystem::Animate(float deltaTime) {
  if (*dirty_) MakeMesh();
  if (!crowd_ || deltaTime <= 0.0f) return;
  std::vector<std::pair<Vec3, bool>>& before = beforeStep_;
  before.clear();
  for (NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    BeforeStep(*agent);
    before.emplace_back(ToVec(crowd_->getAgent(agent->crowdIndex_)->npos), agent->arrived_);
  }
  crowd_->update(deltaTime, nullptr);
  size_t i = 0;
  for (NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    AfterStep(*agent, before[i].first, before[i].second);
    ++i;
  }
}

}  // namespace engine
