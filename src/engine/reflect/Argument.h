#pragma once
// The one constant argument a designer-wired call may carry. How a C++ parameter type maps to it
// is ArgTraits (ArgTraits.h).

#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

enum class ArgKind { None, Bool, Int, Float, String, Object };
std::string_view ToString(ArgKind kind);

struct Argument {
  ArgKind kind = ArgKind::None;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  Ref<Object> objectValue;  // already the parameter's own type (component, Transform or object)
};

}  // namespace engine
