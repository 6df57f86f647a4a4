#pragma once
// Material: an asset naming a shader and the starting values of its float properties.
//   Material: {shader: Lines/Fade, floats: [{name: _Alpha, value: 1}]}
//
// The float properties are the material's run-time state, shared by everything holding the same
// loaded reference (a line renderer given a manager's material sees the manager's writes): they
// change through const access on purpose. Every write is recorded, in order, for tests and the
// trace.

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/ReflectFwd.h"

namespace engine {

struct MaterialFloat {
  std::string name;
  float value = 0.0f;
  bool operator==(const MaterialFloat&) const = default;
  static void Reflect(TypeBuilder<MaterialFloat>& t);
};

struct Material {
  std::string shader;
  std::vector<MaterialFloat> floats;

  // 0 for a property never set.
  float GetFloat(std::string_view name) const;
  // Whether the asset declares the property or it was set since.
  bool HasFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value) const;
  // Every SetFloat since the material was loaded.
  const std::vector<MaterialFloat>& Writes() const { return writes_; }

  static void Reflect(TypeBuilder<Material>& t);

 private:
  mutable std::vector<MaterialFloat> current_;  // floats as written since loading
  mutable std::vector<MaterialFloat> writes_;
};

}  // namespace engine
