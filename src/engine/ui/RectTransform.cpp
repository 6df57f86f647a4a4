/*
 * Works out an element's size and pivot position on demand from its anchors and its parent's
 * rectangle. Nothing is cached: queries climb through ParentRect until an object has no
 * RectTransform above it, so a change to an ancestor shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.about("Where a user-interface element sits in its parent's rectangle, and its size, in UI units")
      .field("anchoredPosition", &RectTransform::anchoredPosition_).about("The pivot's offset from the anchor reference point").unit("UI units")
      .field("sizeDelta", &RectTransform::sizeDelta_).about("Size beyond what the anchors' spread gives; the size when both anchors are equal").unit("UI units")
      .field("anchorMin", &RectTransform::anchorMin_).about("Lower-left anchor as fractions of the parent's size").unit("0..1")
      .field("anchorMax", &RectTransform::anchorMax_).about("Upper-right anchor as fractions of the parent's size").unit("0..1")
      .field("pivot", &RectTransform::pivot_).about("Point of the element that is placed, as fractions of its own size (0.5 is the centre)").unit("0..1");
}
REGISTER_COMPONENT(RectTransform);

RectTransform* RectTransform::ParentRect() const {
  const Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::Size() const {
  const RectTransform* parent = ParentRect();
  const Vec2 parentSize = parent ? parent->Size() : Vec2(0.0f);
  // With a parent 400 wide, anchors at 0.25 and 0.75 and a sizeDelta of -20, the width is 400 *
  // 0.5 - 20 = 180.
  return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Vec2 RectTransform::PositionInParent() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return anchoredPosition_;
  const Vec2 parentSize = parent->Size();
  const Vec2 anchorReference = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  // The reference is measured from the parent's lower-left corner, and RectMin shifts it to the
  // parent's pivot: width 200, pivot 0.5, reference 0 and offset 10 give -100 + 0 + 10 = -90.
  return parent->RectMin() + parentSize * anchorReference + anchoredPosition_;
}

Vec2 RectTransform::PositionInRoot() const {
  Vec2 position{0.0f};
  // A plain sum of offsets: scale and rotation of the transforms play no part.
  for (const RectTransform* r = this; r; r = r->ParentRect()) position += r->PositionInParent();
  return position;
}

}  // namespace engine
