/*
 * Start collects the agent, the CharacterController and the animator; FixedUpdate then repeats one
 * sequence each physics step: pull the agent to the character, give it the target's position and
 * pass its velocity to Move. SetTarget, SetTargetPlayer and the FindPlayer routine steer only by
 * writing target, so a new goal takes effect at the next physics step. ReachDestination reads the
 * agent's own state, which is why FixedUpdate updates the agent before asking it.
 */
#include "game/navigation/AIController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/nav/NavPath.h"
#include "engine/reflect/Reflection.h"
#include "game/hub/GameManager.h"

namespace game {

namespace {
constexpr float kDegToRad = 0.017453292f;

engine::Transform* PlayerOf(const GameManager& hub) {
  engine::Animator* player = hub.Player.Get();
  return player ? &player->GetTransform() : nullptr;
}
}  // namespace

void AIController::Reflect(engine::TypeBuilder<AIController>& t) {
  t.about("Walks a non-player character on the navigation mesh: its NavMeshAgent plans, its CharacterController moves")
      .field("target", &AIController::target).about("Where to walk, followed as it moves; none stands still")
      .field("StoppingDistance", &AIController::StoppingDistance).about("The NPC may stop this far from the target along the route").unit("m").range(0.0f, 20.0f)
      .field("Debug", &AIController::Debug).about("Designer flag; changes nothing")
      .field("canFindPlayerOnStart", &AIController::canFindPlayerOnStart)
      .about("Makes the player the target once a hub exists, and disables the agent until something enables it")
      .op("SetTarget", &AIController::SetTarget).about("Walks to the given object (none: stand still)")
      .op("SetTargetPlayer", &AIController::SetTargetPlayer).about("Follows the hub's player")
      .op("AnimatorUpdates", &AIController::AnimatorUpdates).about("Does nothing");
}
REGISTER_COMPONENT(AIController);

void AIController::Start() {
  agent = GetGameObject().GetComponentInChildren<engine::NavMeshAgent>();
  character = GetComponent<CharacterController>();
  m_Animator = GetComponent<engine::Animator>();
  if (!agent) engine::Log::Error("AIController: no NavMeshAgent on the object or its children; the NPC stands", this);
  if (!character) engine::Log::Error("AIController: no CharacterController on the object; the NPC stands", this);
  if (engine::NavMeshAgent* navAgent = agent.Get()) TakeAgent(*navAgent);
  // Comes after TakeAgent, which enables the agent; in the other order the disabling below would
  // be undone.
  if (canFindPlayerOnStart) {
    StartRoutine(FindPlayer(), "FindPlayer");
    if (engine::NavMeshAgent* navAgent = agent.Get()) navAgent->SetEnabled(false);
  }
}

// Enabled, a direct child of the character, placing itself but never turning.
void AIController::TakeAgent(engine::NavMeshAgent& navAgent) {
  navAgent.SetEnabled(true);
  if (&navAgent.GetGameObject() == &GetGameObject()) {
    engine::Log::Warning("AIController: the NavMeshAgent is on the character's own object and moves it; put it on a child", this);
  } else {
    navAgent.GetTransform().SetParent(&GetTransform());
  }
  navAgent.updateRotation = false;
  navAgent.updatePosition = true;
}

// Polls once per frame until a hub exists, then writes target a single time and ends. A hub
// without a Player leaves target empty.
engine::Routine AIController::FindPlayer() {
  GameManager* hub = GameManager::Instance(World());
  while (!hub) {
    co_await engine::NextFrame();
    hub = GameManager::Instance(World());
  }
  target = PlayerOf(*hub);
}

void AIController::SetTarget(engine::Transform* newTarget) { target = newTarget; }

void AIController::SetTargetPlayer() {
  GameManager* hub = GameManager::Instance(World());
  engine::Transform* player = hub ? PlayerOf(*hub) : nullptr;
  if (!player) {
    engine::Log::Warning(hub ? "SetTargetPlayer: the hub has no Player" : "SetTargetPlayer: no GameManager in the loaded scenes", this);
    return;
  }
  target = player;
}

void AIController::Resync(engine::NavMeshAgent& navAgent) {
  const engine::Vec3 here = GetTransform().Position();
  // The comparison is strict: at exactly 0.5 m the agent's transform is simply moved, at 0.6 m the
  // agent is warped.
  if (engine::Distance(navAgent.GetTransform().Position(), here) > kWarpDistance) {
    navAgent.Warp(here);
  } else {
    navAgent.GetTransform().SetPosition(here);
  }
}

void AIController::FixedUpdate() {
  engine::NavMeshAgent* navAgent = agent.Get();
  CharacterController* mover = character.Get();
  if (!navAgent || !mover) return;
  // Runs before the target check, so the agent stays with an idle character too.
  Resync(*navAgent);
  engine::Transform* goal = target.Get();
  if (!goal) {
    mover->Move(engine::kVecZero, false);
    return;
  }
  // Cleared on every step with a target, so a stop set elsewhere lasts only until the next such
  // step.
  navAgent->isStopped = false;
  navAgent->SetDestination(goal->Position());
  // Must precede ReachDestination, which compares against the agent's copy; setting it each step
  // also lets a changed StoppingDistance work during a walk.
  navAgent->stoppingDistance = StoppingDistance;
  mover->Move(ReachDestination() ? engine::kVecZero : navAgent->Velocity(), false);
}

// Being near is not enough: with a stopping distance of 2 m and 1.5 m left, an agent that has a
// path and still wants to move has not arrived. It arrives once its velocity is zero and the route
// is complete. While a path is pending the answer is false.
bool AIController::ReachDestination() const {
  const engine::NavMeshAgent* navAgent = agent.Get();
  if (!navAgent || navAgent->PathPending()) return false;
  if (navAgent->RemainingDistance() > navAgent->stoppingDistance) return false;
  if (navAgent->HasPath() && navAgent->Velocity() != engine::kVecZero) return false;
  return navAgent->PathStatus() == engine::NavPathStatus::Complete;
}

engine::Vec3 AIController::DirFromAngel(float angleInDegrees, bool angleIsGlobal) const {
  // With a heading of 30 degrees, a local angle of 60 becomes 90 and gives (1, 0, 0); a global
  // angle of 0 gives (0, 0, 1).
  if (!angleIsGlobal) angleInDegrees += GetTransform().EulerAngles().y;
  const float a = angleInDegrees * kDegToRad;
  return {std::sin(a), 0.0f, std::cos(a)};
}

// The agent lives on a child, so watching the NPC also samples its agent (once: an agent on the
// NPC's own object samples itself).
void AIController::AddWatchFields(engine::TraceRecord& sample) const {
  const engine::NavMeshAgent* navAgent = agent.Get();
  if (!navAgent) return;
  if (&navAgent->GetGameObject() != &GetGameObject()) navAgent->AddWatchFields(sample);
  sample.fields.emplace_back("AIController.arrived", ReachDestination());
}

}  // namespace game
