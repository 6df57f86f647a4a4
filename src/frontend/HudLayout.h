#pragma once
// HudLayout: where user-interface units land in the window. The UI's origin is the window's
// centre (a canvas root at anchored position 0 is centred) and one unit is one pixel of a
// 1280 x 720 reference screen, scaled to fit the window whole. Window pixels run right and down.

#include "engine/math/Math.h"

namespace engine {
class RectTransform;
}

namespace frontend {

struct ScreenRect {
  engine::Vec2 min{0.0f};  // upper left
  engine::Vec2 max{0.0f};  // lower right
};

class HudLayout {
 public:
  static constexpr engine::Vec2 kReference{1280.0f, 720.0f};

  HudLayout(float width, float height) : size_(width, height) {}
  float Scale() const;
  engine::Vec2 ToScreen(engine::Vec2 ui) const;
  engine::Vec2 ToUi(engine::Vec2 screen) const;
  ScreenRect RectOf(const engine::RectTransform& rect) const;

 private:
  engine::Vec2 size_;
};

}  // namespace frontend
