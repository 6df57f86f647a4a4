/*
 * Turns a volume's centre and size into the world-space box that bounds the build.
 */
#include "engine/nav/NavMeshBuildVolume.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void NavMeshBuildVolume::Reflect(TypeBuilder<NavMeshBuildVolume>& t) {
  t.about("Bounds its scene's navigation mesh: only walkable surfaces inside the scene's volumes are built")
      .field("center", &NavMeshBuildVolume::center).about("Centre of the box, from the object's position").unit("m")
      .field("size", &NavMeshBuildVolume::size).about("Full edge lengths of the box (axis-aligned)").unit("m");
}
REGISTER_COMPONENT(NavMeshBuildVolume);

// Absolute values keep the minimum below the maximum under mirrored scales: position 10, center 1,
// size 4 and scale -2 give 8 to 16.
NavBox NavMeshBuildVolume::WorldBox() const {
  const Vec3 scale = glm::abs(GetTransform().LossyScale());
  const Vec3 middle = GetTransform().Position() + center * scale;
  const Vec3 half = glm::abs(size * scale) * 0.5f;
  return {middle - half, middle + half};
}

}  // namespace engine
