#pragma once
// AudioClip: a sound asset as the game sees it, by name and length. The samples themselves are
// the window frontend's business.
//   AudioClip: {name: Click, length: 0.2}

#include <string>

#include "engine/content/ContentNode.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class LoadContext;

struct AudioClip {
  std::string name;
  float length = 0.0f;  // seconds, not negative

  static void Reflect(TypeBuilder<AudioClip>& t);
  static void Validate(const AudioClip& clip, const ContentNode& body, LoadContext& ctx);
};

}  // namespace engine
