/*
 * Turns the box's local fields into the world-unit shape used by physics, and registers the
 * component.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.about("A box-shaped collider along the object's local axes")
      .base<Collider>()
      .field("size", &BoxCollider::size).about("Full edge lengths, scaled with the object").unit("m");
}
REGISTER_COMPONENT(BoxCollider);

Collider::Geometry BoxCollider::WorldGeometry() const {
  const Vec3 scale = GetTransform().LossyScale();
  Geometry g;
  g.kind = ShapeKind::Box;
  // Size (2, 1, 2) at scale (1, -3, 1) gives half extents (1, 1.5, 1).
  g.halfExtents = glm::abs(size.Get() * scale) * 0.5f;
  g.offset = center.Get() * scale;
  return g;
}

}  // namespace engine
