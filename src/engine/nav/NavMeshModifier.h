#pragma once
// NavMeshModifier: changes how the static colliders of its object and its descendants enter the
// navigation mesh. Read when the mesh is built (a change takes effect at the next build).

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class NavMeshModifier final : public Component {
 public:
  bool ignoreFromBuild = false;  // leave these colliders out of the mesh entirely
  int area = 0;                  // 0..15: the area their walkable surfaces get (path queries mask by area)

  static void Reflect(TypeBuilder<NavMeshModifier>& t);
};

}  // namespace engine
