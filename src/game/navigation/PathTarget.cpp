/*
 * Registers two components without fields; they carry no data, and PathManager finds its
 * destinations by the PathTarget type alone.
 */
#include "game/navigation/PathTarget.h"

#include "engine/reflect/Reflection.h"

namespace game {

void PathTarget::Reflect(engine::TypeBuilder<PathTarget>& t) {
  t.about("Marks a destination of the guidance line while its object is active");
}
REGISTER_COMPONENT(PathTarget);

void PathFollow::Reflect(engine::TypeBuilder<PathFollow>& t) { t.about("Marker for a guidance line's follow object"); }
REGISTER_COMPONENT(PathFollow);

}  // namespace game
