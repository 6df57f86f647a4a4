#pragma once
// SphereCollider: a sphere of `radius` metres centred on `center`. Under a non-uniform scale the
// largest axis scales the radius.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  ColliderField<float> radius{*this, 0.5f};

  Geometry WorldGeometry() const override;
  static void Reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
