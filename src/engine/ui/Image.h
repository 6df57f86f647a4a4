#pragma once
// Image: a sprite drawn in the element's rectangle, tinted by `color`, optionally only partly
// filled (progress bars, radial timers).

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/assets/AssetRef.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Component {
 public:
  // May be empty: the element is drawn as a plain coloured rectangle.
  const AssetRef<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(AssetRef<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  // 0 (nothing shown) .. 1 (all of it); values outside are clamped.
  float FillAmount() const { return Clamp01(fillAmount_); }
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

  // Sizes the element's rectangle to the sprite's pixel size. Without a sprite nothing changes;
  // an object without a RectTransform is given one.
  void SetNativeSize();

  static void Reflect(TypeBuilder<Image>& t);

 private:
  AssetRef<Sprite> sprite_;
  Color color_{1.0f};
  float fillAmount_ = 1.0f;
};

}  // namespace engine
