/*
 * Registers the two hand effectors with reflection and writes their current targets and weights
 * into a trace sample; no pose is computed here. Both hands go through one helper, so their watch
 * fields keep the same form and order.
 */
#include "engine/ik/FullBodyIK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/ik/WatchPath.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void IKEffector::Reflect(TypeBuilder<IKEffector>& t) {
  t.about("One hand's reach: its target and how strongly it takes the target's position and rotation")
      .field("target", &IKEffector::target).about("The transform the hand reaches for")
      .field("positionWeight", &IKEffector::positionWeight).about("How strongly the hand takes the target's position").unit("0..1").range(0, 1)
      .field("rotationWeight", &IKEffector::rotationWeight).about("How strongly the hand takes the target's rotation").unit("0..1").range(0, 1);
}

void FullBodyIK::Reflect(TypeBuilder<FullBodyIK>& t) {
  t.about("A humanoid's hands reaching for targets (hand effectors)")
      .field("leftHand", &FullBodyIK::leftHand).about("The left hand's effector")
      .field("rightHand", &FullBodyIK::rightHand).about("The right hand's effector");
}
REGISTER_COMPONENT(FullBodyIK);

namespace {
// The prefix and a suffix are joined without a separator, so the left hand's fields are
// FullBodyIK.leftHandTarget, FullBodyIK.leftHandPosition and FullBodyIK.leftHandRotation.
void AddEffector(TraceRecord& sample, const char* prefix, const IKEffector& e) {
  const std::string p = prefix;
  // The target is looked up at each sample; an absent one is recorded as an empty path, so the
  // field is still there.
  sample.fields.emplace_back(p + "Target", WatchPath(e.target.Get()));
  sample.fields.emplace_back(p + "Position", static_cast<double>(e.positionWeight));
  sample.fields.emplace_back(p + "Rotation", static_cast<double>(e.rotationWeight));
}
}  // namespace

void FullBodyIK::AddWatchFields(TraceRecord& sample) const {
  AddEffector(sample, "FullBodyIK.leftHand", leftHand);
  AddEffector(sample, "FullBodyIK.rightHand", rightHand);
}

}  // namespace engine
