/*
 * Turns a desired world-space direction into facing, animator parameters and rigidbody velocity.
 * Move does the work in a fixed order: ground probe, jump or fall, forward probe, turning,
 * leaning, animator. It leaves its results in members such as m_IsGrounded and m_ForwardAmount,
 * which OnAnimatorMove then reads to set the horizontal velocity. Two animator flags travel the
 * other way: UpdateAnimator reads them at the end of one Move, and they affect OnAnimatorMove and
 * the next Move. Start must have run first, since Move returns early without the transform it
 * caches.
 */
#include "game/movement/CharacterController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflection.h"
#include "game/actions/Player_Props.h"

namespace game {

using engine::RigidbodyConstraints;
using engine::Vec3;

void CharacterController::Reflect(engine::TypeBuilder<CharacterController>& t) {
  t.about("Moves a walking character: ground check, turning, leaning, animator parameters and root motion")
      .field("m_Character", &CharacterController::m_Character).about("Animator of the character's visible model (a child); leaning tilts it")
      .field("UseRootMotion", &CharacterController::UseRootMotion).about("Grounded speed from the animation's root motion; off: from the scripted speeds")
      .field("m_WalkMovementSpeed", &CharacterController::m_WalkMovementSpeed).about("Scripted speed below a forward amount of 0.75").unit("m/s")
      .field("m_RunMovementSpeed", &CharacterController::m_RunMovementSpeed).about("Scripted run speed range").unit("m/s").range(2, 10)
      .field("m_MovingTurnSpeed", &CharacterController::m_MovingTurnSpeed).about("Turn rate factor at full forward amount").unit("degrees/s")
      .field("m_StationaryTurnSpeed", &CharacterController::m_StationaryTurnSpeed).about("Turn rate factor when standing").unit("degrees/s")
      .field("m_JumpPower", &CharacterController::m_JumpPower).about("Upward velocity a jump gives").unit("m/s")
      .field("m_AirMovementSpeed", &CharacterController::m_AirMovementSpeed).about("Horizontal speed factor while airborne or jumping").unit("m/s")
      .field("m_RunDampThreshold", &CharacterController::m_RunDampThreshold).about("Damp time of the animator's Run parameter").unit("s").range(0.1f, 2)
      .field("m_MoveSpeedMultiplier", &CharacterController::m_MoveSpeedMultiplier).about("Scale of the root-motion velocity").unit("x")
      .field("m_AnimSpeedMultiplier", &CharacterController::m_AnimSpeedMultiplier).about("Animator playback speed while moving on the ground").unit("x")
      .field("m_LeanAngle", &CharacterController::m_LeanAngle).about("Largest lean of the model into a turn").unit("degrees").range(0, 15)
      .field("ForwardMask", &CharacterController::ForwardMask).about("Layers that block forward motion")
      .field("ForwarCastHeight", &CharacterController::ForwarCastHeight).about("Height of the forward probe above the character's origin").unit("m")
      .field("ForwarCastDistance", &CharacterController::ForwarCastDistance).about("Length of the forward probe").unit("m")
      .field("m_Grounder", &CharacterController::m_Grounder).about("Ground-check asset (required)")
      .field("m_GravityMultiplier", &CharacterController::m_GravityMultiplier).about("Gravity scale while airborne").unit("x").range(1, 4)
      .field("m_GroundCheckDistance", &CharacterController::m_GroundCheckDistance).about("Ground probes start this far above the origin").unit("m")
      .field("m_GroundCheckDistanceOffset", &CharacterController::m_GroundCheckDistanceOffset).about("Ground probes reach this far below the origin").unit("m")
      .field("GroundMask", &CharacterController::GroundMask).about("Layers that count as ground");
}
REGISTER_COMPONENT(CharacterController);

void CharacterController::Start() {
  m_Animator = GetComponent<engine::Animator>();
  m_Rigidbody = GetComponent<engine::Rigidbody>();
  m_GrounderIK = GetGameObject().GetComponentInChildren<engine::GrounderIK>();
  if (m_Rigidbody) {
    m_Rigidbody->useGravity = true;
    // Physics must not tip the body over, because turning is done on the transform. Or-ing the
    // flag in keeps the constraints the scene has set.
    m_Rigidbody->constraints |= RigidbodyConstraints::FreezeRotation;
  }
  m_Transform = &GetTransform();
  // A jump overwrites the two working distances, so the designer's values are kept here and put
  // back once the character falls.
  m_OrigGroundCheckDistance = m_GroundCheckDistance;
  m_OrigGroundCheckOffsetDistance = m_GroundCheckDistanceOffset;
  if (!m_Grounder) engine::Log::Error("There is No Grounder Assign To this Object", this);
}

float CharacterController::StepDeltaTime() const { return Time().DeltaTime(); }

void CharacterController::Move(Vec3 move, bool jump) {
  if (!m_Grounder || !m_Transform) return;
  debugLines_.clear();
  // Interacting was read from the animator by the previous Move, so an interaction stops movement
  // one call after it begins.
  if (Interacting) move = engine::kVecZero;
  // Kept in world space for SharpTurn. With no input the facing direction stands in, so the angle
  // still to turn comes out near zero.
  m_MoveDirection = glm::length(move) == 0.0f ? m_Transform->Forward() : move;
  // Longer input is cut to length 1, while shorter input keeps its size, so a half-pushed stick
  // gives a forward amount of about 0.5.
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  // From here on move is relative to the character: z is forward and x is sideways.
  move = m_Transform->InverseTransformDirection(move);
  m_IsGrounded = m_Grounder->Grounded(*m_Transform, m_GroundCheckDistance, m_GroundCheckDistanceOffset, GroundMask, &debugLines_);
  if (m_IsGrounded) {
    HandleGroundedMovement(jump);
  } else {
    HandleAirborneMovement();
  }
  CanMoveForward_ = CanMove(m_Transform->Forward());
  // A blocked path removes only the forward amount. The turn amount still comes from the input, so
  // a character facing a wall can turn away from it.
  m_ForwardAmount = CanMoveForward_ ? move.z : 0.0f;
  m_RunAmount = engine::Lerp(0.0f, 100.0f, m_ForwardAmount);
  // Radians, positive to the right: input straight to the right gives atan2(1, 0), about 1.57.
  m_TurnAmount = std::atan2(move.x, move.z);
  ApplyExtraTurnRotation();
  SharpTurn();
  Leaning(move);
  UpdateAnimator(move);
  const float dt = StepDeltaTime();
  // The weight changes by at most 2 per second, so going from 1 to 0.5 on leaving the ground takes
  // a quarter of a second.
  if (engine::GrounderIK* ik = m_GrounderIK.Get()) ik->weight = engine::MoveTowards(ik->weight, m_IsGrounded ? 1.0f : 0.5f, 2.0f * dt);
  if (m_Rigidbody) {
    if (m_IsGrounded) {
      // Height is locked while grounded and released in the air. A jump has already cleared
      // m_IsGrounded by this point, so the lock does not come back in the same call.
      m_Rigidbody->constraints |= RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
    } else {
      m_Rigidbody->constraints &= ~RigidbodyConstraints::FreezePositionY;
    }
  }
}

void CharacterController::HandleGroundedMovement(bool jump) {
  if (!jump || !m_IsGrounded) return;
  if (m_Animator) m_Animator->CrossFadeInFixedTime("Jump", 0.1f);
  // With both distances at zero the next ground probe has no reach, so the floor just left does
  // not end the jump at once. HandleAirborneMovement sets them again on later calls.
  m_GroundCheckDistance = 0.0f;
  m_GroundCheckDistanceOffset = 0.0f;
  if (m_Rigidbody) {
    // The height lock has to go before the upward velocity can move the body.
    m_Rigidbody->constraints &= ~RigidbodyConstraints::FreezePositionY;
    m_Rigidbody->velocity = Vec3{m_Rigidbody->velocity.x, m_JumpPower, m_Rigidbody->velocity.z};
  }
  // The rest of this Move then treats the character as airborne: no lean, OnGround false and the
  // height lock released.
  m_IsGrounded = false;
  if (m_Animator) m_Animator->applyRootMotion = false;
}

void CharacterController::HandleAirborneMovement() {
  if (m_IsGrounded || !m_Rigidbody) return;
  const Vec3 gravity = engine::Physics::Gravity(World());
  // The body already receives normal gravity through useGravity, so only the excess is added: a
  // multiplier of 2 with gravity -9.81 adds another -9.81, and a multiplier of 1 adds nothing.
  m_Rigidbody->AddForce(gravity * m_GravityMultiplier - gravity);
  // The full probe reach returns once the body is falling. While it rises the reach stays at 0.01,
  // so ground close below is not taken for a landing.
  if (m_Rigidbody->velocity.y < 0.0f) {
    m_GroundCheckDistance = m_OrigGroundCheckDistance;
    m_GroundCheckDistanceOffset = m_OrigGroundCheckOffsetDistance;
  } else {
    m_GroundCheckDistance = 0.01f;
    m_GroundCheckDistanceOffset = 0.01f;
  }
}

bool CharacterController::CanMove(Vec3 moveDir) {
  const Vec3 origin = m_Transform->Position() + Vec3{0.0f, ForwarCastHeight, 0.0f};
  // A distance of zero or less turns the probe off and leaves the way free. Trigger volumes do not
  // block.
  const bool blocked = ForwarCastDistance > 0.0f &&
                       engine::Physics::Raycast(World(), origin, moveDir, ForwarCastDistance, ForwardMask, engine::QueryTriggers::Ignore);
  debugLines_.push_back({origin, origin + moveDir * ForwarCastDistance, false});
  return !blocked;
}

// Looks for Player_Props on the visible model's object, not on this one. If any link of the chain
// is missing the answer is false and the normal turn speeds apply.
bool CharacterController::WheelChairTest() const {
  const engine::Animator* model = m_Character.Get();
  const Player_Props* props = model ? model->GetGameObject().GetComponent<Player_Props>() : nullptr;
  return props && props->wheelChair && props->wheelChair->GetGameObject().ActiveInHierarchy();
}

void CharacterController::ApplyExtraTurnRotation() {
  const float turnSpeed = engine::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
  const float dt = StepDeltaTime();
  // The turn amount is in radians, so the speed acts as a factor, and the turn slows as the
  // character lines up with the input. In a wheelchair, input straight to the right over 0.02 s
  // gives 1.57 * 35 * 0.02, about 1.1 degrees.
  const float yaw = m_TurnAmount * (WheelChairTest() ? 35.0f : turnSpeed) * dt;
  m_Transform->Rotate({0.0f, yaw, 0.0f});
}

// Measures the angle left after this step's turn, for the animator's AngleDeltaRad. DeltaAngle
// handles the wrap at 180 degrees: from 170 to -170 is 20, not -340.
void CharacterController::SharpTurn() {
  const Vec3 forward = m_Transform->Forward();
  const float from = std::atan2(forward.x, forward.z) * 57.29578f;
  const float to = std::atan2(m_MoveDirection.x, m_MoveDirection.z) * 57.29578f;
  m_AngleDiff = engine::DeltaAngle(from, to);
}

void CharacterController::Leaning(Vec3 move) {
  engine::Animator* model = m_Character.Get();
  if (!m_IsGrounded || !model) return;
  // Takes the forward tilt away when the path is blocked or the input points backwards, as move.z
  // itself is not cleared in those cases. The sideways lean does not depend on it.
  const float k = engine::Clamp01(m_RunAmount);
  const engine::Quat target = engine::Euler(move.z * m_LeanAngle * k, 0.0f, -move.x * m_LeanAngle);
  engine::Transform& t = model->GetTransform();
  t.SetLocalRotation(glm::slerp(t.LocalRotation(), target, engine::Clamp01(5.0f * StepDeltaTime())));
}

void CharacterController::UpdateAnimator(Vec3 move) {
  engine::Animator* a = m_Animator;
  if (!a) return;
  const float dt = StepDeltaTime();
  // Both flags are read here and not written; OnAnimatorMove uses Jumping, and the next Move uses
  // Interacting.
  m_Jumping = a->GetBool("Jumping");
  Interacting = a->GetBool("Interacting");
  a->SetFloat("Walk", m_ForwardAmount > 0.1f ? 1.0f : 0.0f);
  a->SetFloat("Turn", m_TurnAmount, 0.1f, dt);
  a->SetFloat("Run", m_ForwardAmount > 0.75f ? m_RunAmount : 3.0f, m_RunDampThreshold, dt);
  a->SetBool("OnGround", m_IsGrounded);
  a->SetBool("CanMove", CanMoveForward_);
  a->SetFloat("JumpHeight", m_IsGrounded || !m_Rigidbody ? 0.0f : m_Rigidbody->velocity.y, 0.1f, dt);
  a->SetFloat("JumpForward", m_ForwardAmount, 0.1f, dt);
  const std::string_view current = a->GetCurrentAnimatorStateInfo(0).name;
  // Touching ground while Jumping is still set picks a landing by forward amount: up to 0.1 plays
  // Land, above it RunLand. The state name check keeps a landing already playing from being
  // restarted.
  if (m_Jumping && m_IsGrounded && m_ForwardAmount <= 0.1f && current != "Land") {
    a->CrossFadeInFixedTime("Land", 0.1f);
  } else if (m_Jumping && m_IsGrounded && m_ForwardAmount > 0.1f && current != "RunLand") {
    a->CrossFadeInFixedTime("RunLand", 0.1f);
  }
  a->SetFloat("AngleDeltaRad", m_AngleDiff * 0.017453292f);
  a->speed = m_IsGrounded && glm::length(move) > 0.0f ? m_AnimSpeedMultiplier : 1.0f;
}

void CharacterController::OnAnimatorMove() {
  if (!m_Rigidbody || !m_Transform || !m_Animator) return;
  const float dt = StepDeltaTime();
  Vec3 v;
  // Time may stand still, and the root-motion branch divides by dt, so a zero step takes the other
  // branch.
  if (m_IsGrounded && !m_Jumping && dt > 0.0f) {
    if (UseRootMotion) {
      // Turns the distance the animation moved in this step into a speed: 0.03 m in 0.02 s is 1.5
      // m/s before the multiplier.
      v = m_Animator->DeltaPosition() * m_MoveSpeedMultiplier / dt;
    } else {
      const float speed = m_ForwardAmount < 0.75f ? m_WalkMovementSpeed
                                                  : engine::Lerp(m_RunMovementSpeed.Min(), m_RunMovementSpeed.Max(), m_RunAmount);
      v = m_Transform->Forward() * m_ForwardAmount * speed;
    }
  } else {
    v = m_Transform->Forward() * m_AirMovementSpeed * m_ForwardAmount;
  }
  // Vertical speed stays with physics, so jumps and falls are not overwritten by the animation.
  m_Rigidbody->velocity = Vec3{v.x, m_Rigidbody->velocity.y, v.z};
}

void CharacterController::AddWatchFields(engine::TraceRecord& sample) const {
  sample.fields.emplace_back("CharacterController.grounded", m_IsGrounded);
  sample.fields.emplace_back("CharacterController.forward", static_cast<double>(m_ForwardAmount));
  // Recorded in radians, as Move computed it.
  sample.fields.emplace_back("CharacterController.turn", static_cast<double>(m_TurnAmount));
}

}  // namespace game
