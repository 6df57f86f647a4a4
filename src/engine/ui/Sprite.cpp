/*
 * Ties sprite fields to content keys for loading, then checks the loaded sizes, reporting problems
 * through the load context.
 */
#include "engine/ui/Sprite.h"

#include "engine/reflect/Reflection.h"
#include "engine/assets/AssetLoader.h"

namespace engine {

void Sprite::Reflect(TypeBuilder<Sprite>& t) {
  t.about("An image asset by name and pixel size")
      .field("name", &Sprite::name).about("Name of the image")
      .field("width", &Sprite::width).about("Width in pixels, at least 1").unit("px")
      .field("height", &Sprite::height).about("Height in pixels, at least 1").unit("px");
}
REGISTER_ASSET(Sprite);

void Sprite::Validate(const Sprite& sprite, const ContentNode& body, LoadContext& ctx) {
  if (!body.IsMap()) return;  // already reported by the field table
  for (const auto& [key, size] : {std::pair{"width", sprite.width}, std::pair{"height", sprite.height}}) {
    if (size >= 1) continue;
    // An absent key leaves the size at its default 0, which fails too; with no node of its own,
    // that error points at the whole body.
    const ContentNode* node = body.Find(key);
    ctx.Error(node ? *node : body, std::string(key) + " must be at least 1 pixel, found " + std::to_string(size));
  }
}

}  // namespace engine
