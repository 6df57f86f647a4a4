/*
 * Describes the pose root to reflection and records it, with the enabled state, in a trace sample.
 */
#include "engine/ik/HandPoser.h"

#include "engine/core/Trace.h"
#include "engine/ik/WatchPath.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void HandPoser::Reflect(TypeBuilder<HandPoser>& t) {
  t.about("Gives a hand the pose of another hand's hierarchy while enabled")
      .field("poseRoot", &HandPoser::poseRoot).about("Root of the posed hand whose pose the hand takes on; none keeps the animation's");
}
REGISTER_COMPONENT(HandPoser);

void HandPoser::AddWatchFields(TraceRecord& sample) const {
  // An absent root gives an empty path, so both fields appear in each sample.
  sample.fields.emplace_back("HandPoser.poseRoot", WatchPath(poseRoot.Get()));
  sample.fields.emplace_back("HandPoser.enabled", Enabled());
}

}  // namespace engine
