/*
 * Computes the capsule's world-unit shape from its local fields and the object's scale, and
 * registers the component.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.about("A capsule-shaped collider: a cylinder with round ends along one local axis")
      .base<Collider>()
      .field("radius", &CapsuleCollider::radius).about("Radius of the cylinder and its ends").unit("m")
      .field("height", &CapsuleCollider::height).about("Length end to end, caps included; below 2 * radius it is a sphere").unit("m")
      .field("direction", &CapsuleCollider::direction).about("Local axis the capsule lies along");
}
REGISTER_COMPONENT(CapsuleCollider);

Collider::Geometry CapsuleCollider::WorldGeometry() const {
  const Vec3 scale = glm::abs(GetTransform().LossyScale());
  const int axis = static_cast<int>(direction.Get());
  Geometry g;
  g.kind = ShapeKind::Capsule;
  g.axis = axis;
  // The modulo picks the two axes across the capsule. For Y at scale (2, 3, 1) they are Z and X,
  // so radius 0.5 becomes 1 and height 2 becomes 6.
  g.radius = std::abs(radius.Get()) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  g.height = std::max(std::abs(height.Get()) * scale[axis], 2.0f * g.radius);
  // Uses the signed scale, unlike the sizes above, so mirroring the object mirrors the centre too.
  g.offset = center.Get() * GetTransform().LossyScale();
  return g;
}

}  // namespace engine
