/*
 * Finds the pair of neighbouring keys around a time and blends their colours, and registers the
 * key and gradient fields for reflection.
 */
#include "engine/render/Gradient.h"

#include "engine/reflect/Reflection.h"

namespace engine {

void GradientKey::Reflect(TypeBuilder<GradientKey>& t) {
  t.about("One colour of a gradient")
      .field("time", &GradientKey::time).about("Where along the gradient").unit("0..1").range(0.0f, 1.0f)
      .field("color", &GradientKey::color).about("Colour, r g b a").unit("0..1");
}

void Gradient::Reflect(TypeBuilder<Gradient>& t) {
  t.about("Colours along a line").field("keys", &Gradient::keys).about("Colours by time, in order");
}

Color Gradient::Evaluate(float time) const {
  if (keys.empty()) return Color(1.0f);
  if (time <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (time <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      // Keys at 0.2 and 0.6 with time 0.3 give t = 0.25. Of two keys sharing a time, the first
      // ends the blend before it and the second starts the one after, a hard edge.
      const float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
      return glm::mix(keys[i - 1].color, keys[i].color, t);
    }
  }
  return keys.back().color;
}

}  // namespace engine
