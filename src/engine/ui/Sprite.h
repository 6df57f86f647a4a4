#pragma once
// Sprite: an image asset as the user interface sees it, by name and pixel size. The pixels
// themselves are the window frontend's business.
//   Sprite: {name: Lock, width: 128, height: 128}

#include <string>

#include "engine/content/ContentNode.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class LoadContext;

struct Sprite {
  std::string name;
  int width = 0;   // pixels, at least 1
  int height = 0;  // pixels, at least 1

  static void Reflect(TypeBuilder<Sprite>& t);
  static void Validate(const Sprite& sprite, const ContentNode& body, LoadContext& ctx);
};

}  // namespace engine
