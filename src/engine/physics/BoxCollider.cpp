#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.base<Collider>().field("size", &BoxCollider::size); }
REGISTER_COMPONENT(BoxCollider);

Collider::Geometry BoxCollider::WorldGeometry() const {
  const Vec3 scale = GetTransform().LossyScale();
  Geometry g;
  g.kind = ShapeKind::Box;
  g.halfExtents = glm::abs(size * scale) * 0.5f;
  g.offset = center * scale;
  return g;
}

}  // namespace engine
