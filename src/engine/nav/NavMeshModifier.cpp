/*
 * Describes the modifier's two settings to the reflection system and registers the component; the
 * range given for area matches the sixteen areas that a path query's mask can admit.
 */
#include "engine/nav/NavMeshModifier.h"

#include "engine/reflect/Reflection.h"

namespace engine {

void NavMeshModifier::Reflect(TypeBuilder<NavMeshModifier>& t) {
  t.about("Leaves this object's static colliders (and its children's) out of the navigation mesh, or gives them an area")
      .field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild).about("Leave these colliders out of the mesh")
      .field("area", &NavMeshModifier::area).about("Area of their walkable surfaces; bit n of a path query's area mask admits area n").range(0.0f, 15.0f);
}
REGISTER_COMPONENT(NavMeshModifier);

}  // namespace engine
