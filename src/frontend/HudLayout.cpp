/*
 * Maps UI units to window pixels and back with one uniform scale, flipping y about the window's
 * centre.
 */
#include "frontend/HudLayout.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace frontend {

float HudLayout::Scale() const { return std::min(size_.x / kReference.x, size_.y / kReference.y); }

engine::Vec2 HudLayout::ToScreen(engine::Vec2 ui) const {
  return {size_.x * 0.5f + ui.x * Scale(), size_.y * 0.5f - ui.y * Scale()};
}

engine::Vec2 HudLayout::ToUi(engine::Vec2 screen) const {
  return {(screen.x - size_.x * 0.5f) / Scale(), (size_.y * 0.5f - screen.y) / Scale()};
}

ScreenRect HudLayout::RectOf(const engine::RectTransform& rect) const {
  const engine::Vec2 lowerLeft = rect.PositionInRoot() + rect.RectMin();
  // The y flip gives the lower-left corner the larger y, so min and max sort the corners again.
  const engine::Vec2 a = ToScreen(lowerLeft), b = ToScreen(lowerLeft + rect.Size());
  return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace frontend
