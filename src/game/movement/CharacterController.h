#pragma once
// CharacterController: moves every walking humanoid, the player and the NPCs alike. Its owner
// calls Move once per update (the player's input per frame, an NPC per physics step); the
// animator's root-motion moment turns the clips' motion (or the scripted speeds) into the rigid
// body's velocity.
//
// Two regimes, decided afresh by the ground check of every Move:
//   grounded   vertical position frozen, height held by the Grounder's probes, root-motion or
//              scripted horizontal speed
//   airborne   vertical position free, gravity times m_GravityMultiplier, air speed
// A jump: probes zeroed and upward velocity -> airborne rising (probes 0.01) -> airborne falling
// (first-frame probes) -> grounded -> "Land" or "RunLand" while the animator still says
// "Jumping". The animator's own states set "Jumping" and "Interacting"; this only reads them.
//
// Choices left open, and what this one does:
// - The wheelchair test (the extra turn at 35 degrees per second) reads the Player_Props of the
//   model m_Character names, which character selection keeps on the visible model; for
//   characters whose model has none (the NPCs), the test is false and the ordinary turn rate holds.
// - Move before the first frame (nothing cached yet) does nothing.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ik/GrounderIK.h"
#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/assets/AssetRef.h"
#include "game/movement/Grounder.h"
#include "game/movement/ModelHolder.h"
#include "game/movement/ProbeLine.h"
#include "game/hub/MinMax.h"

namespace game {

class CharacterController : public engine::Component, public ModelHolder {
 public:
  engine::Ref<engine::Animator> m_Character;
  bool UseRootMotion = true;
  float m_WalkMovementSpeed = 2.0f;
  MinMax m_RunMovementSpeed{2.0f, 5.0f};
  float m_MovingTurnSpeed = 360.0f;
  float m_StationaryTurnSpeed = 180.0f;
  float m_JumpPower = 12.0f;
  float m_AirMovementSpeed = 5.0f;
  float m_RunDampThreshold = 0.5f;
  float m_MoveSpeedMultiplier = 1.0f;
  float m_AnimSpeedMultiplier = 1.0f;
  float m_LeanAngle = 10.0f;
  engine::LayerMask ForwardMask;
  float ForwarCastHeight = 0.0f;
  float ForwarCastDistance = 0.0f;
  engine::AssetRef<Grounder> m_Grounder;
  float m_GravityMultiplier = 2.0f;
  float m_GroundCheckDistance = 0.2f;
  float m_GroundCheckDistanceOffset = 0.1f;
  engine::LayerMask GroundMask;

  // `move`: world-space direction whose length (cut to 1) is the speed fraction.
  void Move(engine::Vec3 move, bool jump);

  bool IsGrounded() const { return m_IsGrounded; }
  float ForwardAmount() const { return m_ForwardAmount; }
  float TurnAmount() const { return m_TurnAmount; }
  float RunAmount() const { return m_RunAmount; }
  bool CanMoveForward() const { return CanMoveForward_; }
  engine::Vec3 MoveDirection() const { return m_MoveDirection; }
  // The probes of the last Move: the forward probe always, the ground probes with Debuging.
  const std::vector<ProbeLine>& DebugLines() const { return debugLines_; }

  // Character selection: m_Character becomes the chosen model.
  void TakeModel(engine::Animator& model) override { m_Character = &model; }

  void OnAnimatorMove() override;
  void AddWatchFields(engine::TraceRecord& sample) const override;
  static void Reflect(engine::TypeBuilder<CharacterController>& t);

 protected:
  void Start() override;

 private:
  void HandleGroundedMovement(bool jump);
  void HandleAirborneMovement();
  bool CanMove(engine::Vec3 moveDir);
  void ApplyExtraTurnRotation();
  void SharpTurn();
  void Leaning(engine::Vec3 move);
  void UpdateAnimator(engine::Vec3 move);
  bool WheelChairTest() const;
  float StepDeltaTime() const;

  engine::Rigidbody* m_Rigidbody = nullptr;
  engine::Animator* m_Animator = nullptr;
  bool m_IsGrounded = false;
  float m_TurnAmount = 0.0f;
  float m_ForwardAmount = 0.0f;
  float m_RunAmount = 0.0f;
  float m_OrigGroundCheckDistance = 0.0f;
  float m_OrigGroundCheckOffsetDistance = 0.0f;
  float m_AngleDiff = 0.0f;
  engine::Transform* m_Transform = nullptr;
  engine::Vec3 m_MoveDirection{0.0f};
  engine::Ref<engine::GrounderIK> m_GrounderIK;
  bool m_Jumping = false;
  bool CanMoveForward_ = true;
  bool Interacting = false;
  std::vector<ProbeLine> debugLines_;
};

}  // namespace game
