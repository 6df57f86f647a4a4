#pragma once
// CapsuleCollider: a cylinder with hemispherical ends along one local axis, centred on `center`.
// `height` is end to end, caps included; a height below 2 * radius gives a sphere. The axis's
// scale scales the height, the larger of the two other scales the radius.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  enum class Axis { X, Y, Z };

  ColliderField<float> radius{*this, 0.5f};
  ColliderField<float> height{*this, 2.0f};
  ColliderField<Axis> direction{*this, Axis::Y};

  Geometry WorldGeometry() const override;
  static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

template <>
struct EnumNames<CapsuleCollider::Axis> {
  static constexpr std::pair<CapsuleCollider::Axis, std::string_view> kValues[] = {
      {CapsuleCollider::Axis::X, "X"}, {CapsuleCollider::Axis::Y, "Y"}, {CapsuleCollider::Axis::Z, "Z"}};
};

}  // namespace engine
