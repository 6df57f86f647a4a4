#pragma once
// StateIK: the hand IK and hand poses of one action. SetIk(true) points the performer's hand
// effectors at RightHand / LeftHand with weight 1 (only the weights that EffectPostion and
// EffectRotation select), gives the posers their pose roots and enables them, and starts the bone
// follower on the same object; SetIk(false) sets those weights to 0 (targets stay), clears the
// pose roots, disables the posers and stops the follower. ActionTrigger switches it with its
// action; with Manual cleared, enabling and disabling the component switch it too.
//
// With IsPlayer, an empty Body is the player's full-body IK, and an empty poser of a hand whose
// pose source is set is the one on the player's hand bone, found through the player's animator
// and avatar when the IK switches on: it is the hand of whichever doctor was selected. A hand
// without a pose source has no pose to take, and the player's poser of that hand is left alone.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {
class FullBodyIK;
class HandPoser;
class Transform;
enum class HumanBodyBones;
}  // namespace engine

namespace game {

class TransformPositionLerp;

class StateIK : public engine::Component {
 public:
  bool Manual = true;
  bool IsPlayer = false;
  engine::Ref<engine::FullBodyIK> Body;
  bool EffectPostion = true;
  bool EffectRotation = false;
  engine::Ref<engine::Transform> RightHand;
  engine::Ref<engine::Transform> LeftHand;
  engine::Ref<engine::HandPoser> RightHandPoser;
  engine::Ref<engine::HandPoser> LeftHandPoser;
  engine::Ref<engine::Transform> RightHandPoseTransfrom;
  engine::Ref<engine::Transform> LeftHandPoseTransForm;

  void SetIk(bool status);
  // SetIk(false), then back to where the object was created.
  void Reset();

  static void Reflect(engine::TypeBuilder<StateIK>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The poser a field names, or with IsPlayer, none named and a pose source set, the one on the
  // player's `hand`.
  engine::HandPoser* PoserFor(const engine::Ref<engine::HandPoser>& named, const engine::Ref<engine::Transform>& poseSource,
                              engine::HumanBodyBones hand);

  engine::Ref<TransformPositionLerp> m_lerp;
  engine::Ref<engine::HandPoser> m_rightPoser;  // as switched on last
  engine::Ref<engine::HandPoser> m_leftPoser;
  engine::Vec3 DefaultPos{0.0f};
  engine::Quat DefaultRot = engine::Identity();
};

}  // namespace game
