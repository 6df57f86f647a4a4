/*
 * Exposes the image's settings to scene data and can size its rectangle from the loaded sprite.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The reflected field reaches fillAmount_ without SetFillAmount, so FillAmount() clamps again on
// reading.
void Image::Reflect(TypeBuilder<Image>& t) {
  t.about("A sprite drawn in the element's rectangle, tinted and optionally partly filled")
      .field("sprite", &Image::sprite_).about("The image; empty draws a plain coloured rectangle")
      .field("color", &Image::color_).about("Tint as [r, g, b, a]").unit("0..1")
      .field("fillAmount", &Image::fillAmount_).about("How much of the image is shown: 0 nothing, 1 all").unit("0..1")
      .range(0.0f, 1.0f)
      .op("SetNativeSize", &Image::SetNativeSize).about("Sizes the rectangle to the sprite's pixel size");
}
REGISTER_COMPONENT(Image);

void Image::SetNativeSize() {
  const Sprite* sprite = sprite_.Get();
  if (!sprite) return;
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) rect = GetGameObject().AddComponent<RectTransform>();
  // A sprite of 128 by 64 gives a size delta of (128, 64). The size is copied once: a later
  // SetSprite leaves the rectangle alone until this runs again.
  rect->SetSizeDelta(Vec2(static_cast<float>(sprite->width), static_cast<float>(sprite->height)));
}

}  // namespace engine
