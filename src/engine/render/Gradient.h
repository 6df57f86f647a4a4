#pragma once
// Gradient: colours along 0..1, as keys; between keys colours blend linearly, outside them the
// nearest key holds. No keys means white.
//   colorGradient: {keys: [{time: 0, color: [1, 1, 1, 1]}, {time: 1, color: [0, 0.6, 1, 1]}]}

#include <vector>

#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

struct GradientKey {
  float time = 0.0f;  // 0..1
  Color color{1.0f};
  bool operator==(const GradientKey&) const = default;
  static void Reflect(TypeBuilder<GradientKey>& t);
};

struct Gradient {
  std::vector<GradientKey> keys;  // in order of time

  Color Evaluate(float time) const;
  bool operator==(const Gradient&) const = default;
  static void Reflect(TypeBuilder<Gradient>& t);
};

}  // namespace engine
