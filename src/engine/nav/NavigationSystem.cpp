/*
 * Keeps one navigation mesh in step with the loaded scenes and moves a Detour crowd of agents over
 * it. Sync does the first part: it drops the tiles of unloaded scenes, settles new or invalidated
 * ones from a baked file, a kept build or a background build, then retries agents that stood off
 * the mesh. Animate calls Sync, then runs BeforeStep, the crowd's update and AfterStep over the
 * agents. Geometry digests tie scenes, baked files and builds together. The mesh generation tells
 * when polygon lookups and agent placement are out of date.
 */
#include "engine/nav/NavigationSystem.h"

#include <DetourCrowd.h>
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <system_error>

#include <sys/stat.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/World.h"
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
// Agents whose destinations lie this close follow the same target (m).
constexpr float kSameDestination = 1.0f;
// Agents count as touching within this many times the sum of their radii, centre to centre: the
// crowd's separation keeps neighbours apart by more than their radii.
constexpr float kQueueTouch = 2.0f;
// Builds kept after use, so that a scene loaded again (every level start) is not built again.
constexpr size_t kKeptBuilds = 8;

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  // The upper bound is the radius MakeCrowd gives to init, so an agent never exceeds what the
  // crowd was made for.
  p.radius = std::clamp(a.radius, 0.01f, NavigationSystem::kMaxAgentRadius);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  // Both ranges grow with the walker: a radius of 0.5 looks 6 m around for neighbours and walls
  // and 15 m ahead for shortcuts.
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
  // The crowd keeps only the next few corners, so on a long route the rest is a straight line and
  // the sum may be too short. Corners after 3 m and 4 m more, with the target 5 m beyond and no
  // end flag, give 12 m. Without corners it is the straight distance.
  if (!end) distance += Distance(from, ToVec(ag.targetPos));
  return distance;
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

}  // namespace

// A loaded scene's part of the mesh.
struct NavigationSystem::Part {
  int sceneId = 0;
  std::string name;
  // False makes the next Sync run Settle on this part again.
  bool settled = false;
  bool baked = false;
  uint64_t digest = 0;        // of the geometry the scene had when settled
  uint64_t servedDigest = 0;  // of the geometry its tiles in the mesh were made from; 0: none
  std::vector<uint64_t> tiles;
  int polygons = 0;
};

// One background build. The digest, not the scene, decides who gets the result, so the scene may
// be unloaded or changed while the build runs.
struct NavigationSystem::Job {
  struct Result {
    bool ok = false;
    NavTileSet tiles;
    std::string error;
    double seconds = 0.0;
  };
  uint64_t digest = 0;
  std::string sceneName;
  // Shared with the running task, which polls it through a raw pointer.
  std::shared_ptr<std::atomic<bool>> cancel;
  std::future<Result> result;
};

// A baked file as last read, read again when it changes on disk.
struct NavigationSystem::CachedBake {
  int64_t stamp = 0;  // modification time, ns
  uintmax_t size = 0;
  bool exists = false;
  NavBake bake;
  std::string problem;  // why it could not be read; empty when it was
};

NavigationSystem::NavigationSystem(World& world) : world_(world), announced_(std::make_shared<std::vector<int>>()) {
  // The listener holds the shared list and not the system, so a call after the system is gone
  // still writes to live memory. It only notes the id; the work waits for Sync.
  world.Scenes().AddLoadedListener([announced = announced_](Scene& scene, LoadMode) { announced->push_back(scene.Id()); });
  // Scenes already there are settled at the first use, as if they had just loaded.
  for (Scene* scene : world.Graph().LoadedScenes()) announced_->push_back(scene->Id());
  // The crowd must exist before the loop below, because Join adds each agent to it at once.
  MakeCrowd(kCrowdCapacity);
  for (NavMeshAgent* agent : world.Graph().FindObjectsOfType<NavMeshAgent>()) {
    if (agent->IsActiveAndEnabled()) Join(*agent);
  }
}

NavigationSystem::~NavigationSystem() {
  // Every build is told to stop before the first wait, so they wind down together and not one
  // after the other.
  for (auto& job : jobs_) job->cancel->store(true);
  for (auto& job : jobs_) job->result.wait();
  // Agents may outlive the system. Without this their OnDisable would call Leave through a
  // dangling pointer.
  for (NavMeshAgent* agent : agents_) {
    agent->system_ = nullptr;
    agent->crowdIndex_ = -1;
  }
  dtFreeCrowd(crowd_);
}

NavigationSystem* NavigationSystem::Of(const World& world) { return world.GetSystem<NavigationSystem>(); }

std::filesystem::path NavigationSystem::BakedFile(const std::filesystem::path& sceneFile) {
  std::filesystem::path baked = sceneFile;
  // Only the extension changes: "scenes/Yard.yaml" gives "scenes/Yard.navmesh".
  return baked.replace_extension(".navmesh");
}

const NavMesh& NavigationSystem::Mesh() {
  Sync();
  return mesh_;
}

bool NavigationSystem::MeshWasBaked() {
  Sync();
  // With no scene loaded this is true, as all_of is for an empty list.
  return std::all_of(parts_.begin(), parts_.end(), [](const auto& p) { return p->settled && p->baked; });
}

// Does not call Sync, so a scene that has just loaded counts 0 until something else brings the
// mesh up to date.
int NavigationSystem::PolygonsOf(const Scene& scene) const {
  for (const auto& part : parts_) {
    if (part->sceneId == scene.Id()) return part->polygons;
  }
  return 0;
}

void NavigationSystem::Invalidate() {
  // The tiles stay in use. The next Sync takes the geometry's digest again, and a scene whose
  // digest is unchanged keeps its tiles.
  for (auto& part : parts_) part->settled = false;
}

void NavigationSystem::FinishBuilds() {
  // Sync comes first so that builds for newly loaded scenes are started and then waited for. The
  // agents are placed once more afterwards, since those builds may have added tiles after Sync
  // placed them.
  Sync();
  CollectBuilds(true);
  PlaceStrandedAgents();
}

void NavigationSystem::Sync() {
  // Finished builds come in first, so Settle below can find them among the kept ones instead of
  // starting them again.
  CollectBuilds(false);
  const std::vector<Scene*> loaded = world_.Graph().LoadedScenes();
  auto sceneOf = [&](int id) -> Scene* {
    for (Scene* s : loaded) {
      if (s->Id() == id) return s;
    }
    return nullptr;
  };
  // Unloaded scenes take their tiles with them.
  std::erase_if(parts_, [&](const std::unique_ptr<Part>& part) {
    if (sceneOf(part->sceneId)) return false;
    mesh_.RemoveTiles(part->tiles);
    return true;
  });
  if (!announced_->empty()) {
    // The list is taken out before it is worked through, and clear puts the moved-from vector back
    // into a known state.
    const std::vector<int> ids = std::move(*announced_);
    announced_->clear();
    for (const int id : ids) {
      if (!sceneOf(id)) continue;
      // A scene announced twice still gets a single part; two would add its tiles twice.
      if (std::any_of(parts_.begin(), parts_.end(), [&](const auto& p) { return p->sceneId == id; })) continue;
      auto part = std::make_unique<Part>();
      part->sceneId = id;
      part->name = sceneOf(id)->Name();
      parts_.push_back(std::move(part));
    }
  }
  for (auto& part : parts_) {
    if (!part->settled) Settle(*sceneOf(part->sceneId), *part);
  }
  if (builds_ == Builds::Awaited) CollectBuilds(true);
  PlaceStrandedAgents();
}

const NavigationSystem::CachedBake& NavigationSystem::BakeOf(const Scene& scene) {
  const std::filesystem::path file = BakedFile(world_.Assets().ScenesDirectory() / (scene.Name() + ".yaml"));
  // The map holds pointers, so the reference returned stays good when other files are added to it.
  std::unique_ptr<CachedBake>& cached = bakes_[file];
  if (!cached) cached = std::make_unique<CachedBake>();
  // One look at the file per settle (a level start): unchanged, it is not read again.
  struct stat info {};
  const bool found = ::stat(file.c_str(), &info) == 0;
  // Only a regular file is read: a pipe in its place would block the read for good.
  const bool exists = found && S_ISREG(info.st_mode);
  const int64_t stamp = exists ? int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec : 0;
  const uintmax_t size = exists ? static_cast<uintmax_t>(info.st_size) : 0;
  // A fresh entry looks just like a missing file: not there, stamp 0, size 0. The empty problem
  // text shows that it was never examined, so the first look at a missing file still goes on to
  // record the reason.
  if (cached->exists == exists && cached->stamp == stamp && cached->size == size && (exists || !cached->problem.empty()))
    return *cached;
  cached->exists = exists;
  cached->stamp = stamp;
  cached->size = size;
  cached->bake = NavBake{};
  cached->problem.clear();
  if (!exists) {
    cached->problem = "scenes/" + file.filename().string() + (found ? " is not a regular file" : " is missing");
  } else if (std::string outside = world_.Assets().CheckInside(file); !outside.empty()) {
    // Like every content file, a mesh is read only from inside the content folder.
    cached->problem = "scenes/" + file.filename().string() + " " + outside;
  } else if (!NavBake::Read(file, cached->bake, cached->problem)) {
    // Drops whatever a failed read left behind, so Find and the stale-tile fallback in Settle see
    // no half-read variants.
    cached->bake = NavBake{};
  } else if (!(cached->bake.shape == shape_)) {
    cached->problem = file.string() + " was baked for another agent shape";
    cached->bake = NavBake{};
  }
  return *cached;
}

// Picks the tiles for the scene's present geometry in order of cost: none for empty geometry, then
// the baked variant with the same digest, then a kept build, then a new background build. Each way
// out calls the listeners once.
void NavigationSystem::Settle(Scene& scene, Part& part) {
  part.settled = true;
  const NavGeometry geometry = NavGeometry::FromScene(scene);
  part.digest = NavDigest(geometry, shape_);
  std::string problem;
  // Captures by reference, so listeners get the baked flag and the problem as they stand at the
  // call, not as they are here.
  auto tell = [&] {
    const Settled settled{scene, geometry, part.digest, part.baked, problem};
    for (const auto& listener : settledListeners_) listener(settled);
  };
  if (geometry.Empty()) {
    // Nothing to walk on and nothing to bake.
    if (part.servedDigest != part.digest) Serve(part, NavTileSet{part.digest, {}});
    // An empty scene counts as baked, so it does not turn MeshWasBaked false.
    part.baked = true;
    tell();
    return;
  }
  const CachedBake& cached = BakeOf(scene);
  if (const NavTileSet* tiles = cached.bake.Find(part.digest)) {
    if (part.servedDigest != part.digest) Serve(part, *tiles);
    part.baked = true;
    tell();
    return;
  }
  part.baked = false;
  // A file that could not be used gives its own reason. Otherwise it was read well but held no
  // variant with this digest.
  problem = !cached.problem.empty() ? cached.problem
                                    : "scenes/" + scene.Name() + ".navmesh was baked from other colliders than the scene has";
  const auto built = std::find_if(built_.begin(), built_.end(), [&](const auto& b) { return b->digest == part.digest; });
  if (built != built_.end()) {
    if (part.servedDigest != part.digest) Serve(part, **built);
    tell();
    return;
  }
  // Until the build is in, the scene's old tiles serve: those in the mesh, or else the stale ones
  // of its file.
  if (part.servedDigest == 0 && !cached.bake.variants.empty()) Serve(part, cached.bake.variants.front());
  // A digest that failed once is not tried again, or every Invalidate would repeat the same
  // failing build. Changed geometry has a new digest and gets its own try.
  if (builds_ != Builds::Never && std::find(failed_.begin(), failed_.end(), part.digest) == failed_.end()) {
    StartBuild(geometry, part.digest, scene.Name(), problem);
  }
  tell();
}

void NavigationSystem::Serve(Part& part, const NavTileSet& tiles) {
  // The old tiles go first, which frees their layers for the new ones at the same grid places.
  mesh_.RemoveTiles(part.tiles);
  part.tiles = mesh_.AddTiles(tiles);
  // This is the digest of the tiles, which differs from part.digest while stale tiles stand in.
  // That difference lets CollectBuilds replace them later.
  part.servedDigest = tiles.digest;
  part.polygons = tiles.PolygonCount();
}

void NavigationSystem::StartBuild(const NavGeometry& geometry, uint64_t digest, const std::string& sceneName,
                                  const std::string& why) {
  // Scenes with equal geometry share one job; CollectBuilds serves its result to each part that
  // waits for that digest.
  if (std::any_of(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j->digest == digest; })) return;
  ++buildsStarted_;
  Log::Info("navigation: " + why + "; building the mesh of scene '" + sceneName +
            "' in the background (the mesh serves as it is until then)");
  auto job = std::make_unique<Job>();
  job->digest = digest;
  job->sceneName = sceneName;
  job->cancel = std::make_shared<std::atomic<bool>>(false);
  // The task works on its own copies of the geometry and shape and touches no member of the
  // system, so the mesh and scenes can change meanwhile. Its copy of the shared pointer keeps the
  // cancel flag alive for as long as it runs.
  job->result = std::async(std::launch::async, [geometry, shape = shape_, cancel = job->cancel] {
    Job::Result r;
    const auto start = std::chrono::steady_clock::now();
    r.ok = BuildNavTiles(geometry, shape, r.tiles, r.error, cancel.get());
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
  });
  jobs_.push_back(std::move(job));
}

void NavigationSystem::CollectBuilds(bool wait) {
  for (size_t i = 0; i < jobs_.size();) {
    Job& job = *jobs_[i];
    // Without wait, a zero timeout only asks whether the build is done, so a frame is not held up.
    // With wait, get below blocks until it is.
    if (!wait && job.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++i;
      continue;
    }
    Job::Result r = job.result.get();
    if (!r.ok) {
      failed_.push_back(job.digest);
      Log::Error(r.error + " (scene '" + job.sceneName + "')");
    } else {
      auto tiles = std::make_shared<const NavTileSet>(std::move(r.tiles));
      built_.push_back(tiles);
      // The oldest build goes, whether or not it was used lately: the ninth pushes out the first.
      // The local pointer keeps the new one alive for the loop below.
      if (built_.size() > kKeptBuilds) built_.erase(built_.begin());
      int scenes = 0;
      for (auto& part : parts_) {
        // Matches the digest the part has now. If the scene's geometry was settled anew during the
        // build, the result is kept in built_ but not put into the mesh.
        if (part->settled && part->digest == tiles->digest && part->servedDigest != tiles->digest) {
          Serve(*part, *tiles);
          ++scenes;
        }
      }
      if (scenes > 0) {
        Log::Info("navigation: the mesh of scene '" + job.sceneName + "' is built (" + std::to_string(tiles->tiles.size()) +
                  " tiles, " + std::to_string(tiles->PolygonCount()) + " polygons, " + Seconds(r.seconds) +
                  " in the background) and in use");
      }
    }
    // The next job slides into place i, so i is not advanced here.
    jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// --- The crowd ----------------------------------------------------------------------------------

void NavigationSystem::MakeCrowd(int capacity) {
  crowd_ = dtAllocCrowd();
  crowdCapacity_ = capacity;
  if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, mesh_.Detour())) {
    Log::Error("navigation: the crowd could not be made; agents stand still");
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return;
  }
  // The crowd's default avoidance samples five levels deep, most of a frame's cost for a crowd;
  // two levels still steer agents apart smoothly.
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
  // Slot 0 is the one ParamsOf picks with obstacleAvoidanceType, so these values reach every
  // agent.
  avoidance.adaptiveDivs = 7;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
}

// A Detour crowd has a fixed size, so growing means making a larger one, at most kMaxAgents, and
// carrying the agents across. When no larger one can be made, the old crowd stays in use.
bool NavigationSystem::GrowCrowd() {
  if (!crowd_ || crowdCapacity_ >= kMaxAgents) return false;
  dtCrowd* old = crowd_;
  MakeCrowd(std::min(crowdCapacity_ * 2, kMaxAgents));
  if (!crowd_) {
    crowd_ = old;
    crowdCapacity_ /= 2;
    return false;
  }
  // Every agent moves over as it stands: place, motion, route and request.
  for (NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    const dtCrowdAgent& from = *old->getAgent(agent->crowdIndex_);
    const int index = crowd_->addAgent(from.npos, &from.params);
    // The slot may differ from the old one, because gaps left by removed agents close up. Indices
    // kept from before a growth are therefore stale.
    agent->crowdIndex_ = index;
    if (index < 0) continue;
    dtCrowdAgent& to = *crowd_->getEditableAgent(index);
    to.state = from.state;
    to.partial = from.partial;
    // addAgent starts with a fresh corridor at the nearest polygon. This puts back the old first
    // polygon, and the copied path below then saves planning again.
    to.corridor.reset(from.corridor.getFirstPoly(), from.npos);
    if (from.corridor.getPathCount() > 0) {
      to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
    }
    to.topologyOptTime = from.topologyOptTime;
    to.desiredSpeed = from.desiredSpeed;
    dtVcopy(to.npos, from.npos);
    dtVcopy(to.dvel, from.dvel);
    dtVcopy(to.nvel, from.nvel);
    dtVcopy(to.vel, from.vel);
    const bool queued = from.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                        from.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    if (queued) {
      // The old crowd's path queue goes with it: ask again.
      crowd_->requestMoveTarget(index, from.targetRef, from.targetPos);
    } else {
      // A request that the old crowd had not queued yet is copied like any other state, and the
      // new crowd takes it up in its next update.
      to.targetState = from.targetState;
      to.targetRef = from.targetRef;
      dtVcopy(to.targetPos, from.targetPos);
      to.targetReplan = from.targetReplan;
      to.targetReplanTime = from.targetReplanTime;
    }
  }
  // Freed only now: the loop reads each old agent through a reference into this crowd.
  dtFreeCrowd(old);
  lastSnap_.known = false;
  return true;
}

void NavigationSystem::PlaceStrandedAgents() {
  // Does nothing while no tile has come or gone, so calling it on every Sync is cheap.
  if (placedAt_ == mesh_.Generation()) return;
  placedAt_ = mesh_.Generation();
  lastSnap_.known = false;
  // Agents that stood off the mesh (their scene's tiles had not come yet) join it where they stand.
  for (NavMeshAgent* agent : agents_) {
    const dtCrowdAgent* ag = CrowdAgent(*agent);
    if (ag && ag->state == DT_CROWDAGENT_STATE_INVALID) {
      // Adding the agent again makes the crowd look for a polygon under it once more. Neither call
      // changes agents_, which this loop and GrowCrowd walk through; Join and Leave would.
      RemoveFromCrowd(*agent);
      AddToCrowd(*agent);
    }
  }
}

void NavigationSystem::Join(NavMeshAgent& agent) {
  agent.system_ = this;
  // An agent that finds no room stays in this list with index -1, and the step loops skip it.
  agents_.push_back(&agent);
  AddToCrowd(agent);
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
  // A negative index means the crowd is full, so it is grown and asked once more. An agent merely
  // off the mesh does get a slot, in the invalid state.
  if (agent.crowdIndex_ < 0 && GrowCrowd()) agent.crowdIndex_ = crowd_->addAgent(&position.x, &params);
  if (agent.crowdIndex_ < 0) {
    Log::Error("navigation: the crowd holds at most " + std::to_string(kMaxAgents) +
                   " agents; this one stands still (switch off agents that are not needed)",
               &agent);
    return;
  }
  // Without this, the first BeforeStep would take the object's position for one written by someone
  // else.
  agent.lastWritten_ = position;
  // A destination set while the agent was out of the crowd is asked for now.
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
  // Cleared even when the agent is off the mesh. The request is not lost, as AddToCrowd sets the
  // flag again when the agent is placed anew.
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
    // The slide follows the mesh surface and can stop at an edge or wall. Only when it ends within
    // kArrivalTolerance of the new point is it taken; otherwise a full plan follows. A target that
    // moved 0.4 m tries the slide, one that moved 1.5 m goes straight to planning.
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
  // Remembers just the last point, which is enough for a group sent to one place: the first agent
  // looks it up and the others reuse it. Changes of the mesh or the crowd clear `known`, since the
  // polygon reference may then be stale.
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
  // Returns before anything is written, so a failed warp leaves agent and object where they were.
  if (ref == 0) return false;
  // The crowd has no teleport: reset the agent's corridor and motion where it now stands.
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  ag->corridor.reset(ref, nearest);
  // The stored wall segments belong to the old place and would steer the agent around walls that
  // are not here.
  ag->boundary.reset();
  Copy(ag->npos, ToVec(nearest));
  Zero(ag->vel);
  Zero(ag->nvel);
  Zero(ag->dvel);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  ag->ncorners = 0;
  // The old route started elsewhere. It is dropped, and a kept destination is planned again from
  // here at the next step.
  ag->targetState = DT_CROWDAGENT_TARGET_NONE;
  agent.requestPending_ = agent.hasDestination_;
  agent.arrived_ = false;
  const Vec3 placed = ToVec(nearest);
  // The object moves even when updatePosition is off, unlike in AfterStep.
  agent.GetTransform().SetPosition(placed);
  agent.lastWritten_ = placed;
  return true;
}

void NavigationSystem::Halt(NavMeshAgent& agent) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  // All three must go: the crowd's next step accelerates from vel, and Velocity reports nvel.
  Zero(ag->vel);
  Zero(ag->nvel);
  Zero(ag->dvel);
}

void NavigationSystem::BeforeStep(NavMeshAgent& agent) {
  const dtCrowdAgentParams params = ParamsOf(agent);
  // Passed on every step, so changes to speed, radius and the other fields take effect without
  // joining again.
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  if (agent.updatePosition) {
    const Vec3 position = agent.GetTransform().Position();
    // lastWritten_ holds exactly what the system wrote, so any difference comes from elsewhere.
    // With updatePosition off, the object's position is not read and the crowd keeps its own.
    if (position != agent.lastWritten_) Copy(ag->npos, position);  // the crowd moves its corridor there
  }
  if (agent.requestPending_) Request(agent);
}

bool NavigationSystem::QueuedBehindArrived(const NavMeshAgent& agent, const dtCrowdAgent& ag) const {
  for (int i = 0; i < ag.nneis; ++i) {
    const NavMeshAgent* other = byCrowdIndex_[static_cast<size_t>(ag.neis[i].idx)];
    // Only a strictly nearer neighbour counts, so an agent does not stop for one waiting level
    // with it or farther back.
    if (!other || !other->arrived_ || other->remaining_ >= agent.remaining_) continue;
    if (Distance(other->destination_, agent.destination_) > kSameDestination) continue;
    // Two agents of radius 0.5 touch up to (0.5 + 0.5) * 2 = 2 m apart, which is compared as 4
    // against the squared distance.
    const float touch = (ag.params.radius + crowd_->getAgent(other->crowdIndex_)->params.radius) * kQueueTouch;
    if (ag.neis[i].dist <= touch * touch) return true;  // the crowd keeps squared distances
  }
  return false;
}

void NavigationSystem::AfterStep(NavMeshAgent& agent, Vec3 before, bool wasArrived) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  const bool routed = agent.hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
  // Until a route is valid, this is the straight line to the destination as requested, not to its
  // snapped point.
  agent.remaining_ = routed ? DistanceAlongCorners(*ag) : agent.hasDestination_ ? Distance(ToVec(ag->npos), agent.destination_) : 0.0f;
  const float stop = std::max(agent.stoppingDistance, NavMeshAgent::kArrivalEpsilon);
  const bool queued = routed && agent.remaining_ > stop && QueuedBehindArrived(agent, *ag);
  // Held agents do not creep: a stopped or arrived agent keeps the place it had before the step.
  if (agent.isStopped || (routed && wasArrived && (agent.remaining_ <= stop + 0.01f || queued))) {
    // An agent that had arrived is held up to 0.01 m beyond the stop distance, so a slight push
    // does not set it walking. With a stop distance of 0.05, it is held at 0.055, while one still
    // walking must come to 0.05.
    Copy(ag->npos, before);
    Halt(agent);
    // Measured again from the restored place, so the arrival test below judges where the agent
    // really stands.
    agent.remaining_ = routed ? DistanceAlongCorners(*ag) : agent.remaining_;
  }
  // Needs a valid route, so an agent close to its destination does not count as arrived while its
  // route is pending or failed.
  agent.arrived_ = routed && (agent.remaining_ <= stop || queued);
  if (agent.arrived_) Halt(agent);

  Transform& t = agent.GetTransform();
  const Vec3 position = ToVec(ag->npos);
  if (agent.updatePosition) {
    t.SetPosition(position);
    agent.lastWritten_ = position;
  }
  const Vec3 flat(ag->nvel[0], 0.0f, ag->nvel[2]);
  // Below 0.01 m/s there is no direction worth facing, so a halted agent keeps the way it last
  // looked.
  if (agent.updateRotation && glm::length(flat) > 0.01f) t.SetRotation(LookRotation(flat));
}

void NavigationSystem::Animate(float deltaTime) {
  // Runs even with no crowd or no time to step, so the mesh still follows the loaded scenes.
  Sync();
  if (!crowd_ || deltaTime <= 0.0f) return;
  std::vector<std::pair<Vec3, bool>>& before = beforeStep_;
  before.clear();
  for (NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    BeforeStep(*agent);
    // Taken after BeforeStep, so a held agent goes back to where its object was moved this frame,
    // not to where it was last frame.
    before.emplace_back(ToVec(crowd_->getAgent(agent->crowdIndex_)->npos), agent->arrived_);
  }
  crowd_->update(deltaTime, nullptr);
  // Rebuilt every step, because joining, leaving and growth change the slots. It must be complete
  // before the first AfterStep, which looks up neighbours anywhere in the list.
  byCrowdIndex_.assign(static_cast<size_t>(crowdCapacity_), nullptr);
  for (NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ >= 0) byCrowdIndex_[static_cast<size_t>(agent->crowdIndex_)] = agent;
  }
  // Counts only agents with a slot, just as the first loop did. The pairs match only while neither
  // agents_ nor the slots change between the two loops.
  size_t i = 0;
  for (NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    AfterStep(*agent, before[i].first, before[i].second);
    ++i;
  }
}

}  // namespace engine
