/*
 * Describes the weight and target to reflection and reports them, with the enabled state, in a
 * trace sample; the head itself is not turned here.
 */
#include "engine/ik/LookAtIK.h"

#include "engine/core/Trace.h"
#include "engine/ik/WatchPath.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void LookAtIK::Reflect(TypeBuilder<LookAtIK>& t) {
  t.about("Turns the character's head toward a target")
      .field("weight", &LookAtIK::weight).about("How strongly the head turns toward the target").unit("0..1").range(0, 1)
      .field("target", &LookAtIK::target).about("What the head looks at");
}
REGISTER_COMPONENT(LookAtIK);

void LookAtIK::AddWatchFields(TraceRecord& sample) const {
  sample.fields.emplace_back("LookAtIK.weight", static_cast<double>(weight));
  // With no target the path is empty, while the weight is still reported as set.
  sample.fields.emplace_back("LookAtIK.target", WatchPath(target.Get()));
  sample.fields.emplace_back("LookAtIK.enabled", Enabled());
}

}  // namespace engine
