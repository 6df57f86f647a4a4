/*
 * Joins the names of the fields being read into one path for messages.
 */
#include "engine/reflect/LoadContext.h"

#include "engine/core/Layers.h"

namespace engine {

std::string LoadContext::FieldPath() const {
  std::string path;
  for (const std::string& f : fields_) {
    // An index attaches without a dot: "Items", "[2]", "Speed" give "Items[2].Speed".
    if (!path.empty() && f.front() != '[') path += ".";
    path += f;
  }
  return path;
}

const Layers& LoadContext::LayerNames() const { return Layers::BuiltIn(); }

}  // namespace engine
