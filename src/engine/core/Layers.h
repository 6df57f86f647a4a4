#pragma once
// Names of the 32 object layers. Scene data names layers; physics masks are built from names.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Empty when the layer has no name.
  static const std::string& LayerToName(int layer);
  // Names (or renames) a project layer. [Limit: 0..31]
  static void Define(int layer, std::string name);
  // A mask with the bits of the named layers; unknown names are ignored.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);

 private:
  static std::array<std::string, 32>& Names();
};

}  // namespace engine
