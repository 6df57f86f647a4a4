#pragma once
// TransformPositionLerp: makes its object follow one bone of a character while StartLerp(true)
// holds, optionally as the character's child (MakeChild). Ticks from the hub's list while
// enabled; following is switched by the StateIK of the same object.
//
// Each frame it follows: the follow rate ramps from 0 to 1000 per second over the first second,
// the position moves toward the bone (plus PositionOffset in the object's own rotation) by
// delta time × rate clamped to 1 (so it sits on the bone after a few frames), and the rotation is
// the character's (not the bone's) times RotationOffset. When following stops the object stays
// where it was; with MakeChild it goes back under its former parent, keeping its world pose.

#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/hub/IUpdateOptimizer.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class TransformPositionLerp : public engine::Component, public IUpdateOptimizer {
 public:
  bool IsPlayer = false;
  bool MakeChild = false;
  engine::Ref<engine::Animator> m_Animator;
  engine::HumanBodyBones BoneToFollow = engine::HumanBodyBones::Hips;
  engine::Vec3 PositionOffset{0.0f};
  engine::Vec3 RotationOffset{0.0f};  // Euler degrees

  void StartLerp(bool value);
  void TickUpdate() override;

  bool Following() const { return LerpPosition; }

  static void Reflect(engine::TypeBuilder<TransformPositionLerp>& t);

 protected:
  void OnEnable() override { AddUpdate(); }
  void OnDisable() override { RemoveUpdate(); }

 private:
  bool LerpPosition = false;
  float PositionLerpTimer = 0.0f;
  engine::Ref<engine::Transform> currentParent;
  float speed = 0.0f;
};

}  // namespace game
