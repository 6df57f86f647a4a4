#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.field("anchoredPosition", &RectTransform::anchoredPosition_)
      .field("sizeDelta", &RectTransform::sizeDelta_)
      .field("anchorMin", &RectTransform::anchorMin_)
      .field("anchorMax", &RectTransform::anchorMax_)
      .field("pivot", &RectTransform::pivot_);
}
REGISTER_COMPONENT(RectTransform);

RectTransform* RectTransform::ParentRect() const {
  const Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::Size() const {
  const RectTransform* parent = ParentRect();
  const Vec2 parentSize = parent ? parent->Size() : Vec2(0.0f);
  return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Vec2 RectTransform::PositionInParent() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return anchoredPosition_;
  const Vec2 parentSize = parent->Size();
  const Vec2 anchorReference = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parent->RectMin() + parentSize * anchorReference + anchoredPosition_;
}

Vec2 RectTransform::PositionInRoot() const {
  Vec2 position{0.0f};
  for (const RectTransform* r = this; r; r = r->ParentRect()) position += r->PositionInParent();
  return position;
}

}  // namespace engine
