/*
 * Switches the hand targets, hand poses and bone follower of one action on or off together. Every
 * route goes through SetIk: the enable and disable callbacks when Manual is cleared, direct calls,
 * and Reset. SetIk first fills in missing references, then starts or stops the follower, sets the
 * effectors and finally the posers. The posers last switched on are remembered, so the matching
 * off call reaches the same ones.
 */
#include "game/actions/StateIK.h"

#include "engine/anim/Animator.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ik/FullBodyIK.h"
#include "engine/ik/HandPoser.h"
#include "engine/reflect/Reflection.h"
#include "game/actions/TransformPositionLerp.h"
#include "game/hub/GameManager.h"

namespace game {

void StateIK::Reflect(engine::TypeBuilder<StateIK>& t) {
  t.about("The hand IK targets and hand poses of one action, switched with it")
      .field("Manual", &StateIK::Manual).about("Switched only through SetIk; cleared: enabling the component switches the IK on, disabling off")
      .field("IsPlayer", &StateIK::IsPlayer).about("When Body is empty, use the player's full-body IK")
      .field("Body", &StateIK::Body).about("The performer's full-body IK")
      .field("EffectPostion", &StateIK::EffectPostion).about("Drive the hands' position weights")
      .field("EffectRotation", &StateIK::EffectRotation).about("Drive the hands' rotation weights")
      .field("RightHand", &StateIK::RightHand).about("Target of the right hand")
      .field("LeftHand", &StateIK::LeftHand).about("Target of the left hand")
      .field("RightHandPoser", &StateIK::RightHandPoser).about("Poser of the right hand; empty with IsPlayer: the one on the player's right hand")
      .field("LeftHandPoser", &StateIK::LeftHandPoser).about("Poser of the left hand; empty with IsPlayer: the one on the player's left hand")
      .field("RightHandPoseTransfrom", &StateIK::RightHandPoseTransfrom).about("Root of the posed hand the right hand copies")
      .field("LeftHandPoseTransForm", &StateIK::LeftHandPoseTransForm).about("Root of the posed hand the left hand copies")
      .op("SetIk", &StateIK::SetIk).about("Switches the action's IK on (true) or off (false)")
      .op("Reset", &StateIK::Reset).about("Switches the IK off and puts this object back where it started");
}
REGISTER_COMPONENT(StateIK);

void StateIK::Awake() {
  // Taken once, before the follower can move the object, because Reset needs the starting pose.
  DefaultPos = GetTransform().Position();
  DefaultRot = GetTransform().Rotation();
}

void StateIK::OnEnable() {
  if (!Manual) SetIk(true);
}

void StateIK::OnDisable() {
  if (!Manual) SetIk(false);
}

namespace {

// The target is assigned whatever the weight, and a weight whose flag is cleared keeps the value
// it had, so other code may own it.
void Reach(engine::IKEffector& hand, engine::Transform* target, float w, bool position, bool rotation) {
  hand.target = target;
  if (position) hand.positionWeight = w;
  if (rotation) hand.rotationWeight = w;
}

// The root is set before the poser is enabled, so it does not start out with a root left from
// another action.
void Pose(engine::HandPoser& poser, engine::Transform* root, bool status) {
  poser.poseRoot = status ? root : nullptr;
  poser.SetEnabled(status);
}

}  // namespace

void StateIK::SetIk(bool status) {
  const float w = status ? 1.0f : 0.0f;
  // Cached after the first success; while no follower is found, the lookup is repeated on each
  // call.
  if (!m_lerp) m_lerp = GetComponent<TransformPositionLerp>();
  // The body found is stored in the Body field itself, so later calls skip this lookup while that
  // reference holds.
  if (IsPlayer && !Body) {
    GameManager* hub = GameManager::Instance(World());
    if (hub && hub->Player) Body = hub->Player->GetGameObject().GetComponentInChildren<engine::FullBodyIK>();
  }
  if (TransformPositionLerp* lerp = m_lerp.Get()) lerp->StartLerp(status);
  engine::FullBodyIK* body = Body.Get();
  // A hand without a target is passed over entirely: its effector keeps the target and weights it
  // already has.
  if (body && LeftHand) Reach(body->leftHand, LeftHand.Get(), w, EffectPostion, EffectRotation);
  if (body && RightHand) Reach(body->rightHand, RightHand.Get(), w, EffectPostion, EffectRotation);
  // Switching off releases the posers switched on, even if the player's model changed since.
  if (status || !m_rightPoser) m_rightPoser = PoserFor(RightHandPoser, RightHandPoseTransfrom, engine::HumanBodyBones::RightHand);
  // An off call with nothing remembered still resolves a poser, so SetIk(false) works as the very
  // first call. An on call resolves again each time, which picks up the current player's hand.
  if (status || !m_leftPoser) m_leftPoser = PoserFor(LeftHandPoser, LeftHandPoseTransForm, engine::HumanBodyBones::LeftHand);
  if (engine::HandPoser* poser = m_rightPoser.Get()) Pose(*poser, RightHandPoseTransfrom.Get(), status);
  if (engine::HandPoser* poser = m_leftPoser.Get()) Pose(*poser, LeftHandPoseTransForm.Get(), status);
}

// A named poser wins over the player's. The result is null when the hub, the player, the bone or
// its poser is absent, and SetIk then skips that hand's pose.
engine::HandPoser* StateIK::PoserFor(const engine::Ref<engine::HandPoser>& named,
                                     const engine::Ref<engine::Transform>& poseSource, engine::HumanBodyBones hand) {
  // Without a pose source there is no pose to give: the player's poser is left alone (and the
  // bone not even looked up, which would warn for a model without that hand).
  if (named || !IsPlayer || !poseSource) return named.Get();
  GameManager* hub = GameManager::Instance(World());
  engine::Transform* bone = hub && hub->Player ? hub->Player->GetBoneTransform(hand) : nullptr;
  return bone ? bone->GetGameObject().GetComponent<engine::HandPoser>() : nullptr;
}

// The switch-off must come first: it stops the follower, which would otherwise pull the object
// back to the bone on its next tick, and it may change the parent before the starting pose is
// restored.
void StateIK::Reset() {
  SetIk(false);
  GetTransform().SetPositionAndRotation(DefaultPos, DefaultRot);
}

}  // namespace game
