#pragma once
// Layers: the names of the 32 object layers of one SceneGraph (so of one World). Scene data names
// layers; physics masks are built from names. Layers 0..7 are the engine's and come named (some
// of them); the project names its layers 8..31 from its settings.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;

  // The engine's names only.
  Layers();
  // The engine's names, never changed: for code that reads content outside a World.
  static const Layers& BuiltIn();

  // -1 when no layer has that name.
  int NameToLayer(std::string_view name) const;
  // Empty when the layer has no name.
  const std::string& LayerToName(int layer) const;
  // Names (or renames) a layer. [Limit: 0..31] Others are ignored.
  void Define(int layer, std::string name);
  // A mask with the bits of the named layers; unknown names are ignored.
  uint32_t GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace engine
