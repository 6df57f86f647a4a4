/*
 * Scales the sphere's radius and center by its object's lossy scale, and exposes the radius to
 * reflection.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.about("A sphere-shaped collider")
      .base<Collider>()
      .field("radius", &SphereCollider::radius).about("Radius, scaled by the object's largest axis").unit("m");
}
REGISTER_COMPONENT(SphereCollider);

Collider::Geometry SphereCollider::WorldGeometry() const {
  const Vec3 scale = GetTransform().LossyScale();
  Geometry g;
  g.kind = ShapeKind::Sphere;
  // Absolute values keep a mirrored object's radius from going negative: radius 0.5 under scale
  // (1, -3, 2) gives 1.5.
  g.radius = std::abs(radius.Get()) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  g.offset = center.Get() * scale;
  return g;
}

}  // namespace engine
