#pragma once
// RectTransform: where a user-interface element sits inside its parent's rectangle, and how big it
// is. All values are in UI units (one unit is one reference pixel).
//
// The element's pivot sits at `anchoredPosition` from its anchor reference point: the point of the
// parent's rectangle found by placing the pivot between `anchorMin` and `anchorMax` (fractions of
// the parent's width and height, (0, 0) = lower left). Its size on each axis is `sizeDelta` plus
// the parent's size times the spread of its anchors, so with anchorMin == anchorMax the size is
// exactly `sizeDelta`. The parent is the parent object's RectTransform; an element whose parent
// has none (a canvas root) is measured from a zero-size parent at its parent's origin.
//
// On UI objects this is the element's position: layout and the frontend read it, not the
// Transform's local position (whose scale and rotation still apply). There is no layout engine:
// sizes are what the data says, never stretched to fit content.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 position) { anchoredPosition_ = position; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 size) { sizeDelta_ = size; }
  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }
  // Fractions of the element's own size, (0.5, 0.5) = centre.
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }

  // Width and height of the element's rectangle.
  Vec2 Size() const;
  // Lower-left corner of the rectangle, relative to the element's own pivot.
  Vec2 RectMin() const { return -pivot_ * Size(); }
  // The pivot's position relative to the parent's pivot.
  Vec2 PositionInParent() const;
  // The pivot's position in the space the canvas root is placed in; the difference of two
  // elements' values under one root is their offset.
  Vec2 PositionInRoot() const;
  // The parent object's RectTransform; absent for a canvas root.
  RectTransform* ParentRect() const;

  static void Reflect(TypeBuilder<RectTransform>& t);

 private:
  Vec2 anchoredPosition_{0.0f};
  Vec2 sizeDelta_{100.0f};
  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
};

}  // namespace engine
