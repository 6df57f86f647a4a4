/*
 * Names each argument kind in lower case; a value outside the enumeration, possible through a
 * cast, gives "?".
 */
#include "engine/reflect/Argument.h"

namespace engine {

std::string_view ToString(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  return "?";
}

}  // namespace engine
