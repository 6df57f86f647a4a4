/*
 * Registers the humanoid avatar as an asset kind, finds the transform name mapped to a bone, and
 * checks the mapping as the asset loads. The loader calls Validate after the reflected fields are
 * read, so it judges the values as they ended up.
 */
#include "engine/anim/Avatar.h"

#include <array>

#include "engine/reflect/LoadContext.h"
#include "engine/reflect/Reflection.h"
#include "engine/assets/AssetLoader.h"

namespace engine {

void AvatarBone::Reflect(TypeBuilder<AvatarBone>& t) {
  t.about("One bone of the standard humanoid list and the model's transform that stands for it")
      .field("bone", &AvatarBone::bone).about("The bone")
      .field("transform", &AvatarBone::transform).about("Name of the transform in the model's hierarchy");
}

void Avatar::Reflect(TypeBuilder<Avatar>& t) {
  t.about("A humanoid model's bones: which transform of the model stands for each standard bone")
      .field("bones", &Avatar::bones).about("The mapped bones; each at most once");
}
REGISTER_ASSET(Avatar);

const std::string& Avatar::TransformName(HumanBodyBones bone) const {
  // Static, because a reference is returned and must outlive the call when the bone is unmapped.
  static const std::string kNone;
  for (const AvatarBone& b : bones) {
    if (b.bone == bone) return b.transform;
  }
  return kNone;
}

void Avatar::Validate(const Avatar& avatar, const ContentNode& body, LoadContext& ctx) {
  const ContentNode* items = body.IsMap() ? body.Find("bones") : nullptr;
  std::array<bool, kHumanBoneCount> seen{};
  for (size_t i = 0; i < avatar.bones.size(); ++i) {
    // Points at the entry's own node when the written list has one at this index, otherwise at the
    // whole body, so an error has a place either way.
    const ContentNode& where = items && items->IsSequence() && i < items->Items().size() ? items->Items()[i] : body;
    const AvatarBone& b = avatar.bones[i];
    const std::string name(BoneName(b.bone));
    if (seen[static_cast<size_t>(b.bone)]) ctx.Error(where, "bone '" + name + "' is mapped twice");
    if (b.transform.empty()) ctx.Error(where, "bone '" + name + "' names no transform");
    seen[static_cast<size_t>(b.bone)] = true;
  }
}

}  // namespace engine
