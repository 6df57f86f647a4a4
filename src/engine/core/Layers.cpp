#include "engine/core/Layers.h"

namespace engine {

std::array<std::string, 32>& Layers::Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

int Layers::NameToLayer(std::string_view name) {
  const auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string kNone;
  if (layer < 0 || layer > 31) return kNone;
  return Names()[static_cast<size_t>(layer)];
}

void Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer > 31) return;
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
