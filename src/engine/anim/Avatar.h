#pragma once
// Avatar: how a humanoid model's hierarchy maps onto the standard bone list, an asset under
// content/assets. Each entry names the transform that stands for a bone; the animator that plays
// the avatar looks the name up among its own object's descendants (Animator::GetBoneTransform),
// so one avatar serves every copy of its model, wherever the model sits.
//
//   Avatar:
//     bones:
//       - {bone: Hips, transform: Hips}
//       - {bone: RightHand, transform: Hand_R}
//
// A bone may be mapped once; bones left out have no transform.

#include <string>
#include <vector>

#include "engine/anim/HumanBodyBones.h"
#include "engine/content/ContentNode.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class LoadContext;

struct AvatarBone {
  HumanBodyBones bone = HumanBodyBones::Hips;
  std::string transform;
  static void Reflect(TypeBuilder<AvatarBone>& t);
};

struct Avatar {
  std::vector<AvatarBone> bones;

  // The transform name of `bone`; empty when the avatar does not map it.
  const std::string& TransformName(HumanBodyBones bone) const;

  static void Reflect(TypeBuilder<Avatar>& t);
  static void Validate(const Avatar& avatar, const ContentNode& body, LoadContext& ctx);
};

}  // namespace engine
