#pragma once
// LineRenderer: a ribbon through a list of points, drawn by the frontend and recorded for tests.
// Data only: the frontend reads the fields when it draws.

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/assets/AssetRef.h"

namespace engine {

// How the material's texture runs along the line.
enum class LineTextureMode { Stretch, Tile, DistributePerSegment, RepeatPerSegment };
// Which way the ribbon faces: toward the camera, or along its object's own Z axis.
enum class LineAlignment { View, TransformZ };

template <>
struct EnumNames<LineTextureMode> {
  static constexpr std::pair<LineTextureMode, std::string_view> kValues[] = {
      {LineTextureMode::Stretch, "Stretch"},
      {LineTextureMode::Tile, "Tile"},
      {LineTextureMode::DistributePerSegment, "DistributePerSegment"},
      {LineTextureMode::RepeatPerSegment, "RepeatPerSegment"}};
};
template <>
struct EnumNames<LineAlignment> {
  static constexpr std::pair<LineAlignment, std::string_view> kValues[] = {{LineAlignment::View, "View"},
                                                                           {LineAlignment::TransformZ, "TransformZ"}};
};

class LineRenderer final : public Component {
 public:
  std::vector<Vec3> positions;  // world positions when useWorldSpace, else in the object's space
  bool useWorldSpace = true;
  float startWidth = 1.0f;  // m
  float endWidth = 1.0f;    // m
  Gradient colorGradient;
  AssetRef<Material> material;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  LineAlignment alignment = LineAlignment::View;
  bool castShadows = true;
  bool receiveShadows = true;

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // Grows with copies of the last point (or the origin), or cuts the list.
  void SetPositionCount(int count);
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }

  static void Reflect(TypeBuilder<LineRenderer>& t);
};

}  // namespace engine
