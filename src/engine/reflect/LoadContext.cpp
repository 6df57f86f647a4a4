#include "engine/reflect/LoadContext.h"

namespace engine {

std::string LoadContext::FieldPath() const {
  std::string path;
  for (const std::string& f : fields_) {
    if (!path.empty() && f.front() != '[') path += ".";
    path += f;
  }
  return path;
}

}  // namespace engine
