/*
 * Holds the agent's side of navigation: it keeps a destination and a few flags, and reads
 * everything else live from its slot in the crowd. OnEnable joins the World's NavigationSystem,
 * which sets system_ and crowdIndex_; leaving clears both. SetDestination only marks a request,
 * which the system passes to the crowd before its next step. After that step the system writes
 * remaining_ and arrived_. The queries look up the crowd agent on each call and give a neutral
 * answer when there is none.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCrowd.h>

#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"

namespace engine {

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  t.about("Walks its object over the navigation mesh to a destination, avoiding other agents")
      .field("speed", &NavMeshAgent::speed).about("Top walking speed").unit("m/s").range(0.0f, 20.0f)
      .field("acceleration", &NavMeshAgent::acceleration).about("Most change of velocity per second").unit("m/s^2").range(0.0f, 100.0f)
      .field("radius", &NavMeshAgent::radius).about("Size kept clear of other agents").unit("m").range(0.05f, 2.0f)
      .field("height", &NavMeshAgent::height).about("Height of the walker").unit("m").range(0.1f, 5.0f)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance).about("Stops this far from the destination along the route").unit("m").range(0.0f, 20.0f)
      .field("isStopped", &NavMeshAgent::isStopped).about("Holds still, keeping the destination")
      .field("updatePosition", &NavMeshAgent::updatePosition).about("The agent moves its object")
      .field("updateRotation", &NavMeshAgent::updateRotation).about("The agent turns its object to face where it walks");
}
REGISTER_COMPONENT(NavMeshAgent);

void NavMeshAgent::OnEnable() {
  if (NavigationSystem* system = NavigationSystem::Of(World())) system->Join(*this);
}

// Leave clears system_, so OnDestroy after this does not leave a second time. The destination
// stays, and joining again marks it for a new request.
void NavMeshAgent::OnDisable() {
  if (system_) system_->Leave(*this);
  arrived_ = false;
}

void NavMeshAgent::OnDestroy() {
  if (system_) system_->Leave(*this);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  // Setting the same target every frame costs nothing: only a first or changed destination asks
  // for a new route.
  if (!hasDestination_ || target != destination_) requestPending_ = true;
  destination_ = target;
  hasDestination_ = true;
  return IsOnNavMesh();
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  requestPending_ = false;
  arrived_ = false;
  remaining_ = 0.0f;
  // crowd_ and crowdIndex_ are usable only once CrowdAgent has found a slot.
  if (system_ && system_->CrowdAgent(*this)) system_->crowd_->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::Warp(Vec3 position) { return system_ && system_->Warp(*this, position); }

bool NavMeshAgent::IsOnNavMesh() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

Vec3 NavMeshAgent::Velocity() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID || isStopped || arrived_) return kVecZero;
  return {ag->nvel[0], ag->nvel[1], ag->nvel[2]};
}

bool NavMeshAgent::PathPending() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  if (!ag || !hasDestination_) return false;
  return requestPending_ || ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE || ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::HasPath() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  // A partial route counts as a path too; PathStatus tells them apart.
  return ag && hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

NavPathStatus NavMeshAgent::PathStatus() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  if (!ag || !hasDestination_ || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavPathStatus::Invalid;
  // A route still being planned also reads as Invalid; PathPending separates that from a failure.
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return NavPathStatus::Invalid;
  // The crowd snaps the destination onto the mesh and may end its route short of it.
  const int count = ag->corridor.getPathCount();
  const bool reaches = !ag->partial && count > 0 && ag->corridor.getLastPoly() == ag->targetRef;
  // Height is left out, since the snap may move the point up or down. Snapped 0.03 m away on both
  // x and z, the distance is about 0.042 and the route Complete; at 0.04 on both it is about 0.057
  // and Partial.
  const float sideways = glm::length(Vec2(destination_.x - ag->targetPos[0], destination_.z - ag->targetPos[2]));
  return reaches && sideways <= NavMesh::kArrivalTolerance ? NavPathStatus::Complete : NavPathStatus::Partial;
}

void NavMeshAgent::AddWatchFields(TraceRecord& sample) const {
  sample.fields.emplace_back("NavMeshAgent.destination", std::array<float, 3>{destination_.x, destination_.y, destination_.z});
  sample.fields.emplace_back("NavMeshAgent.pathStatus", std::string(NavPathStatusName(PathStatus())));
  sample.fields.emplace_back("NavMeshAgent.remainingDistance", static_cast<double>(remaining_));
}

}  // namespace engine
