/*
 * Registers a component whose only content is a list of points that designers edit through
 * reflection.
 */
#include "game/navigation/Curve.h"

#include "engine/reflect/Reflection.h"

namespace game {

void Curve::Reflect(engine::TypeBuilder<Curve>& t) {
  t.about("A list of points kept for designers; nothing reads it while playing")
      .field("points", &Curve::points).about("The points, in world space").unit("m");
}
REGISTER_COMPONENT(Curve);

}  // namespace game
