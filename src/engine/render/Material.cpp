/*
 * Describes materials to the reflection system and keeps their float properties at run time.
 * SetFloat leaves the declared floats alone and writes to current_, which GetFloat consults first,
 * so a written value hides the declared one.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/reflect/Reflection.h"
#include "engine/assets/AssetLoader.h"

namespace engine {

void MaterialFloat::Reflect(TypeBuilder<MaterialFloat>& t) {
  t.about("A float property of a material's shader")
      .field("name", &MaterialFloat::name).about("Property name, such as _Alpha")
      .field("value", &MaterialFloat::value).about("Starting value");
}

void Material::Reflect(TypeBuilder<Material>& t) {
  t.about("What a renderer draws with: a shader and its float properties")
      .field("shader", &Material::shader).about("Name of the shader")
      .field("floats", &Material::floats).about("Starting values of float properties");
}
REGISTER_ASSET(Material);

bool Material::HasFloat(std::string_view name) const {
  const auto named = [&](const MaterialFloat& f) { return f.name == name; };
  return std::any_of(current_.begin(), current_.end(), named) || std::any_of(floats.begin(), floats.end(), named);
}

// Searches each list from the back, so the last duplicate wins: floats declaring _Alpha as 1 and
// then 0.5 give 0.5 until a write.
float Material::GetFloat(std::string_view name) const {
  const std::vector<MaterialFloat>* lists[] = {&current_, &floats};
  for (const std::vector<MaterialFloat>* list : lists) {
    auto it = std::find_if(list->rbegin(), list->rend(), [&](const MaterialFloat& f) { return f.name == name; });
    if (it != list->rend()) return it->value;
  }
  return 0.0f;
}

// Setting _Alpha to 0.2 and then 0.7 leaves two entries in writes_ but one in current_, holding
// 0.7.
void Material::SetFloat(std::string_view name, float value) const {
  writes_.push_back({std::string(name), value});
  auto it = std::find_if(current_.begin(), current_.end(), [&](const MaterialFloat& f) { return f.name == name; });
  if (it != current_.end()) {
    it->value = value;
  } else {
    current_.push_back({std::string(name), value});
  }
}

}  // namespace engine
