#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::Reflect(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite_)
      .field("color", &Image::color_)
      .field("fillAmount", &Image::fillAmount_)
      .range(0.0f, 1.0f)
      .op("SetNativeSize", &Image::SetNativeSize);
}
REGISTER_COMPONENT(Image);

void Image::SetNativeSize() {
  const Sprite* sprite = sprite_.Get();
  if (!sprite) return;
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) rect = GetGameObject().AddComponent<RectTransform>();
  rect->SetSizeDelta(Vec2(static_cast<float>(sprite->width), static_cast<float>(sprite->height)));
}

}  // namespace engine
