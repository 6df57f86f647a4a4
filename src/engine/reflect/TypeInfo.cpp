/*
 * Answers lookups in a finished reflection table by scanning it in table order, so the first match
 * wins.
 */
#include "engine/reflect/TypeInfo.h"

namespace engine {

// Each call runs defaults_ again, which builds a new instance and writes out its fields; nothing
// is cached.
ContentNode TypeInfo::Defaults() const { return defaults_ ? defaults_() : ContentNode::MakeMap({}); }

// The pointer refers into fields_, so adding another field can invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const FieldInfo& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

std::vector<std::string> TypeInfo::FieldNames() const {
  std::vector<std::string> names;
  for (const FieldInfo& f : fields_) names.push_back(f.name);
  return names;
}

std::vector<std::string> TypeInfo::OpNames() const {
  std::vector<std::string> names;
  for (const OpInfo& o : ops_) names.push_back(o.name);
  return names;
}

const OpInfo* TypeInfo::FindOp(std::string_view name) const {
  for (const OpInfo& o : ops_) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

// Tells overloads apart: ArgKind::None picks the one without a parameter.
const OpInfo* TypeInfo::FindOp(std::string_view name, ArgKind arg) const {
  for (const OpInfo& o : ops_) {
    if (o.name == name && o.arg == arg) return &o;
  }
  return nullptr;
}

}  // namespace engine
