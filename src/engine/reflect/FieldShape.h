#pragma once
// FieldShape: what a field's content looks like, for the scene-file schema: a codec's Shape()
// (FieldCodec.h) says which content its Read accepts. Codecs without one accept anything as far
// as the schema knows.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class TypeInfo;

struct FieldShape {
  enum class Kind { Any, Bool, Int, Number, String, Numbers, Enum, Reference, EventList, List, Struct };
  FieldShape() = default;
  FieldShape(Kind kind, int count = 0) : kind(kind), count(count) {}  // NOLINT: {Kind::Bool} reads well
  // Reference: an object or asset path, or null.
  Kind kind = Kind::Any;
  int count = 0;                             // Numbers: how many
  std::vector<std::string> values;           // Enum: the names
  std::shared_ptr<const FieldShape> item;    // List: the items' shape
  const TypeInfo* (*structInfo)() = nullptr;  // Struct: its table
};

}  // namespace engine
