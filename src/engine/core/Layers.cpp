/*
 * Maps layer numbers to names by array position and back by a linear scan, on which the mask
 * building rests.
 */
#include "engine/core/Layers.h"

namespace engine {

Layers::Layers() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

const Layers& Layers::BuiltIn() {
  static const Layers builtIn;
  return builtIn;
}

int Layers::NameToLayer(std::string_view name) const {
  // The lowest layer wins when two share a name; unnamed layers are skipped, so an empty name
  // gives -1.
  for (int i = 0; i < kCount; ++i) {
    const std::string& n = names_[static_cast<size_t>(i)];
    if (!n.empty() && n == name) return i;
  }
  return -1;
}

const std::string& Layers::LayerToName(int layer) const {
  static const std::string kNone;
  if (layer < 0 || layer >= kCount) return kNone;
  return names_[static_cast<size_t>(layer)];
}

void Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  names_[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    // "Default" and "Water" give bits 0 and 4, a mask of 17. The unsigned 1 keeps the shift to bit
    // 31 well defined.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
