#pragma once
// BoxCollider: an oriented box, `size` metres along the object's local axes, centred on `center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  ColliderField<Vec3> size{*this, Vec3(1.0f)};  // full edge lengths; negative values count as positive

  Geometry WorldGeometry() const override;
  static void Reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine
