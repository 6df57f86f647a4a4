/*
 * Moves an object onto a character's bone each tick while following is on. StartLerp picks the
 * character, sets the flag, handles the optional change of parent and restarts the ramp;
 * TickUpdate then advances the ramp and applies the pose. The ramp timer and rate persist between
 * ticks, so the approach starts softly and soon becomes a direct snap.
 */
#include "game/actions/TransformPositionLerp.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"
#include "game/hub/GameManager.h"

namespace game {

namespace {
constexpr float kMaxSpeed = 1000.0f;       // per second, after the ramp
constexpr float kRampSeconds = 1.0f;
constexpr float kRampStopsAfter = 100.0f;  // s; the rate is left at its last value beyond it
}  // namespace

void TransformPositionLerp::Reflect(engine::TypeBuilder<TransformPositionLerp>& t) {
  t.about("Makes this object follow a bone of a character while its StateIK is on")
      .field("IsPlayer", &TransformPositionLerp::IsPlayer).about("When m_Animator is empty, follow the player")
      .field("MakeChild", &TransformPositionLerp::MakeChild).about("While following, this object is a child of the character")
      .field("m_Animator", &TransformPositionLerp::m_Animator).about("The character whose bone is followed")
      .field("BoneToFollow", &TransformPositionLerp::BoneToFollow).about("Which bone of the standard humanoid list")
      .field("PositionOffset", &TransformPositionLerp::PositionOffset).about("Offset from the bone, in this object's own rotation").unit("m")
      .field("RotationOffset", &TransformPositionLerp::RotationOffset).about("Euler angles applied after the character's rotation").unit("degrees")
      .op("StartLerp", &TransformPositionLerp::StartLerp).about("Starts (true) or stops (false) following");
}
REGISTER_COMPONENT(TransformPositionLerp);

void TransformPositionLerp::StartLerp(bool value) {
  // An animator that is already set wins over the player, and the one found here stays in the
  // field for later calls.
  if (IsPlayer && !m_Animator) {
    if (GameManager* hub = GameManager::Instance(World())) m_Animator = hub->Player;
  }
  LerpPosition = value;
  if (MakeChild) {
    engine::Transform& self = GetTransform();
    if (value) {
      // The parent must be noted before SetParent replaces it, since the stop branch returns the
      // object to it.
      if (self.Parent()) currentParent = self.Parent();
      if (engine::Animator* animator = m_Animator.Get()) self.SetParent(&animator->GetTransform());
    } else if (engine::Transform* parent = currentParent.Get()) {
      self.SetParent(parent);
    }
  }
  // Reset on stopping as well as starting, so each new follow begins with the slow part of the
  // ramp.
  speed = 0.0f;
  PositionLerpTimer = 0.0f;
}

void TransformPositionLerp::TickUpdate() {
  engine::Animator* animator = m_Animator.Get();
  // Tested before the timer advances, so the ramp counts only time spent following.
  if (!animator || !LerpPosition) return;
  const float dt = Time().DeltaTime();
  PositionLerpTimer += dt;
  // At 0.02 s per frame the first tick gives a rate of 20 and covers 0.4 of the distance, the
  // second 40 and 0.8; the third gives 60, whose 1.2 is clamped to 1 below, so the object lands on
  // the target.
  if (PositionLerpTimer < kRampStopsAfter) speed = kMaxSpeed * std::min(PositionLerpTimer, kRampSeconds);
  engine::Transform& self = GetTransform();
  const engine::Transform* bone = animator->GetBoneTransform(BoneToFollow);
  if (!bone) return;
  // The offset is turned by the rotation the object has before this tick's update, as the new one
  // is set in the next statement.
  const engine::Vec3 target = bone->Position() + self.Rotation() * PositionOffset;
  self.SetPositionAndRotation(engine::Lerp(self.Position(), target, std::min(dt * speed, 1.0f)),
                              animator->GetTransform().Rotation() * engine::Euler(RotationOffset));
}

}  // namespace game
