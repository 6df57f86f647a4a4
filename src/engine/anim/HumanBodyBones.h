/*
 * Fixes the humanoid bone list as an enum together with a parallel table of names, all known at
 * compile time. The enum's numeric order is the shared key: the bone count is derived from its
 * last entry, and BoneName uses a bone's number as an index into the table. Adding, removing or
 * moving a bone therefore means editing the enum and the table together, in the same order.
 */
#pragma once
// HumanBodyBones: the standard humanoid bone list. Avatars map these to the transforms of a
// model (Avatar.h), and scene data names them as written here ("RightHand").

#include <iterator>
#include <string_view>
#include <utility>

#include "engine/reflect/FieldCodec.h"

namespace engine {

// The values run without gaps from 0, since none is given explicitly, which is what lets them
// serve as array indices. Body bones take 0 to 24 (Hips to Jaw), the left hand's fingers 25 to 39
// and the right hand's 40 to 54.
enum class HumanBodyBones {
  Hips, LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg, LeftFoot, RightFoot, Spine, Chest,
  UpperChest, Neck, Head, LeftShoulder, RightShoulder, LeftUpperArm, RightUpperArm, LeftLowerArm,
  RightLowerArm, LeftHand, RightHand, LeftToes, RightToes, LeftEye, RightEye, Jaw,
  LeftThumbProximal, LeftThumbIntermediate, LeftThumbDistal, LeftIndexProximal, LeftIndexIntermediate,
  LeftIndexDistal, LeftMiddleProximal, LeftMiddleIntermediate, LeftMiddleDistal, LeftRingProximal,
  LeftRingIntermediate, LeftRingDistal, LeftLittleProximal, LeftLittleIntermediate, LeftLittleDistal,
  RightThumbProximal, RightThumbIntermediate, RightThumbDistal, RightIndexProximal, RightIndexIntermediate,
  RightIndexDistal, RightMiddleProximal, RightMiddleIntermediate, RightMiddleDistal, RightRingProximal,
  RightRingIntermediate, RightRingDistal, RightLittleProximal, RightLittleIntermediate, RightLittleDistal,
};

// Derived from the last enumerator: RightLittleDistal is 54, so the count is 55. A bone appended
// after it would not be counted until this line names the new last one.
inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::RightLittleDistal) + 1;

template <>
struct EnumNames<HumanBodyBones> {
  using B = HumanBodyBones;
  // Pair i must describe the enumerator whose value is i, because BoneName indexes by position and
  // does not search for the key.
  static constexpr std::pair<B, std::string_view> kValues[] = {
      {B::Hips, "Hips"}, {B::LeftUpperLeg, "LeftUpperLeg"}, {B::RightUpperLeg, "RightUpperLeg"},
      {B::LeftLowerLeg, "LeftLowerLeg"}, {B::RightLowerLeg, "RightLowerLeg"}, {B::LeftFoot, "LeftFoot"},
      {B::RightFoot, "RightFoot"}, {B::Spine, "Spine"}, {B::Chest, "Chest"}, {B::UpperChest, "UpperChest"},
      {B::Neck, "Neck"}, {B::Head, "Head"}, {B::LeftShoulder, "LeftShoulder"}, {B::RightShoulder, "RightShoulder"},
      {B::LeftUpperArm, "LeftUpperArm"}, {B::RightUpperArm, "RightUpperArm"}, {B::LeftLowerArm, "LeftLowerArm"},
      {B::RightLowerArm, "RightLowerArm"}, {B::LeftHand, "LeftHand"}, {B::RightHand, "RightHand"},
      {B::LeftToes, "LeftToes"}, {B::RightToes, "RightToes"}, {B::LeftEye, "LeftEye"}, {B::RightEye, "RightEye"},
      {B::Jaw, "Jaw"},
      {B::LeftThumbProximal, "LeftThumbProximal"}, {B::LeftThumbIntermediate, "LeftThumbIntermediate"},
      {B::LeftThumbDistal, "LeftThumbDistal"}, {B::LeftIndexProximal, "LeftIndexProximal"},
      {B::LeftIndexIntermediate, "LeftIndexIntermediate"}, {B::LeftIndexDistal, "LeftIndexDistal"},
      {B::LeftMiddleProximal, "LeftMiddleProximal"}, {B::LeftMiddleIntermediate, "LeftMiddleIntermediate"},
      {B::LeftMiddleDistal, "LeftMiddleDistal"}, {B::LeftRingProximal, "LeftRingProximal"},
      {B::LeftRingIntermediate, "LeftRingIntermediate"}, {B::LeftRingDistal, "LeftRingDistal"},
      {B::LeftLittleProximal, "LeftLittleProximal"}, {B::LeftLittleIntermediate, "LeftLittleIntermediate"},
      {B::LeftLittleDistal, "LeftLittleDistal"},
      {B::RightThumbProximal, "RightThumbProximal"}, {B::RightThumbIntermediate, "RightThumbIntermediate"},
      {B::RightThumbDistal, "RightThumbDistal"}, {B::RightIndexProximal, "RightIndexProximal"},
      {B::RightIndexIntermediate, "RightIndexIntermediate"}, {B::RightIndexDistal, "RightIndexDistal"},
      {B::RightMiddleProximal, "RightMiddleProximal"}, {B::RightMiddleIntermediate, "RightMiddleIntermediate"},
      {B::RightMiddleDistal, "RightMiddleDistal"}, {B::RightRingProximal, "RightRingProximal"},
      {B::RightRingIntermediate, "RightRingIntermediate"}, {B::RightRingDistal, "RightRingDistal"},
      {B::RightLittleProximal, "RightLittleProximal"}, {B::RightLittleIntermediate, "RightLittleIntermediate"},
      {B::RightLittleDistal, "RightLittleDistal"}};
};
// Compares sizes only: a forgotten or extra pair stops the build, while two pairs in swapped
// places would still compile and give both bones the wrong name.
static_assert(std::size(EnumNames<HumanBodyBones>::kValues) == kHumanBoneCount, "every bone has its name");

// The bone's name as scene data writes it.
constexpr std::string_view BoneName(HumanBodyBones bone) {
  // RightHand has the value 19, so this reads pair 19, whose text is "RightHand". There is no
  // range check, so the argument must be one of the enumerators.
  return EnumNames<HumanBodyBones>::kValues[static_cast<int>(bone)].second;
}

}  // namespace engine
