#pragma once
// AIController: steers a non-player character with a navigation agent. The agent plans the route
// and reports the velocity it wants; every physics step that velocity goes into the character's
// own CharacterController.Move, so NPCs turn, walk and animate as the player does. The agent
// never moves the character: each physics step it is pulled back onto the character (a warp
// when it is more than 0.5 m away, as after a teleport of the character).
//
// States: idle (no target: a zero move every step), walking (target set, not arrived), arrived
// (zero move). The destination is set again every step, so a moving target is followed and an
// NPC that arrived walks again when its target moves off. Arrival needs a complete route: on a
// partial or invalid one the NPC keeps receiving the agent's velocity.
//
// canFindPlayerOnStart makes the hub's player the target as soon as a hub exists, and leaves the
// agent disabled: the NPC stands until something enables the agent.
//
// Choices left open, and what this one does:
// - The agent is the first NavMeshAgent on the object or below it. It belongs on a child: on the
//   character's own object it would move the character itself (a warning says so at start).
// - No agent or no CharacterController at start: an error names what is missing and the
//   physics step does nothing.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/movement/CharacterController.h"

namespace game {

class AIController : public engine::Component {
 public:
  static constexpr float kWarpDistance = 0.5f;  // m

  // Designer fields.
  engine::Ref<engine::Transform> target;
  float StoppingDistance = 2.0f;
  bool Debug = false;  // designer flag; nothing reads it
  bool canFindPlayerOnStart = false;

  // Taken on the first frame.
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<CharacterController> character;
  engine::Ref<engine::Animator> m_Animator;  // kept for reference only

  void SetTarget(engine::Transform* newTarget);
  // The hub's player; nothing changes when there is no hub or it has no player.
  void SetTargetPlayer();
  bool ReachDestination() const;
  bool StopAgent() { return false; }
  void AnimatorUpdates() {}
  // Horizontal unit direction at `angleInDegrees`, measured from the object's own heading
  // unless `angleIsGlobal`.
  engine::Vec3 DirFromAngel(float angleInDegrees, bool angleIsGlobal) const;

  void AddWatchFields(engine::TraceRecord& sample) const override;
  static void Reflect(engine::TypeBuilder<AIController>& t);

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void TakeAgent(engine::NavMeshAgent& navAgent);
  engine::Routine FindPlayer();
  void Resync(engine::NavMeshAgent& navAgent);
};

}  // namespace game
