/*
 * Registers the component and describes its single weight, with its 0 to 1 range, to the
 * reflection system.
 */
#include "engine/ik/GrounderIK.h"

#include "engine/reflect/Reflection.h"

namespace engine {

void GrounderIK::Reflect(TypeBuilder<GrounderIK>& t) {
  t.about("How strongly the character's feet are planted on the ground")
      .field("weight", &GrounderIK::weight).about("Strength of the foot planting").unit("0..1").range(0, 1);
}
REGISTER_COMPONENT(GrounderIK);

}  // namespace engine
