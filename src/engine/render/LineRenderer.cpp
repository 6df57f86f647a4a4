/*
 * Exposes the ribbon's fields to reflection and resizes its point list; nothing here computes
 * geometry.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/reflect/Reflection.h"

namespace engine {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  t.about("Draws a ribbon through a list of points")
      .field("positions", &LineRenderer::positions).about("The points, in order").unit("m")
      .field("useWorldSpace", &LineRenderer::useWorldSpace).about("Points are world positions (else in the object's space)")
      .field("startWidth", &LineRenderer::startWidth).about("Width at the first point").unit("m").range(0.0f, 10.0f)
      .field("endWidth", &LineRenderer::endWidth).about("Width at the last point").unit("m").range(0.0f, 10.0f)
      .field("colorGradient", &LineRenderer::colorGradient).about("Colour from the first point (0) to the last (1)")
      .field("material", &LineRenderer::material).about("Material the ribbon is drawn with")
      .field("textureMode", &LineRenderer::textureMode).about("How the texture runs along the line")
      .field("alignment", &LineRenderer::alignment).about("Face the camera, or lie across the object's Z axis")
      .field("castShadows", &LineRenderer::castShadows).about("The ribbon casts shadows")
      .field("receiveShadows", &LineRenderer::receiveShadows).about("Shadows fall on the ribbon");
}
REGISTER_COMPONENT(LineRenderer);

void LineRenderer::SetPositionCount(int count) {
  // Clamped before the cast: -1 turned straight into size_t would be a huge count. A count of 0 or
  // less empties the list.
  const auto n = static_cast<size_t>(std::max(count, 0));
  // Two points resized to 4 repeat the second one twice, so the new segments have zero length
  // until positions are set; resized to 1, only the first stays.
  positions.resize(n, positions.empty() ? kVecZero : positions.back());
}

}  // namespace engine
