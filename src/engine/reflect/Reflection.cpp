#include "engine/reflect/Reflection.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const FieldInfo& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view name) const {
  for (const OpInfo& o : ops_) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view name, ArgKind arg) const {
  for (const OpInfo& o : ops_) {
    if (o.name == name && o.arg == arg) return &o;
  }
  return nullptr;
}

namespace detail {

void ReportType(const ContentNode& node, LoadContext& ctx, std::string_view expected) {
  std::string found = node.IsScalar() ? "'" + node.Scalar() + "'" : std::string(node.KindName());
  ctx.Error(node, "expected " + std::string(expected) + ", found " + found);
}

std::string TypeNameOf(const std::type_info& type) { return std::string(ComponentTypeName(type)); }

ContentNode Scalar(std::string text) { return ContentNode::MakeScalar(std::move(text), false, {}); }

ContentNode Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return Scalar(text);
}

bool ReadFloats(const ContentNode& node, LoadContext& ctx, float* out, int count, std::string_view typeName) {
  const std::string expected = std::string(typeName) + " ([" + std::to_string(count) + " numbers])";
  if (!node.IsSequence() || node.Items().size() != static_cast<size_t>(count)) {
    ReportType(node, ctx, expected);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    auto v = node.Items()[static_cast<size_t>(i)].AsNumber();
    if (!v) {
      ReportType(node.Items()[static_cast<size_t>(i)], ctx, "a number in " + expected);
      return false;
    }
    out[i] = static_cast<float>(*v);
  }
  return true;
}

ContentNode WriteFloats(const float* values, int count) {
  ContentNode seq = ContentNode::MakeSequence({});
  for (int i = 0; i < count; ++i) seq.Append(Number(values[i]));
  return seq;
}

}  // namespace detail

void ReadFields(const TypeInfo& info, void* self, const ContentNode& map, LoadContext& ctx) {
  for (const auto& [key, value] : map.Entries()) {
    const FieldInfo* field = info.FindField(key);
    if (!field) {
      ctx.Error(value, "unknown field '" + key + "' in " + info.Name());
      continue;
    }
    FieldScope scope(ctx, key);
    field->read(self, value, ctx);
  }
}

ContentNode WriteFields(const TypeInfo& info, const void* self) {
  ContentNode map = ContentNode::MakeMap({});
  for (const FieldInfo& f : info.Fields()) map.Set(f.name, f.write(self));
  return map;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Insert(std::string_view name, std::type_index type) {
  assert(!Find(name) && "a component type name is registered twice: each REGISTER_COMPONENT must be unique");
  types_.push_back(std::make_unique<TypeInfo>(std::string(name), type));
  return *types_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (const auto& t : types_) {
    if (t->Name() == name) return t.get();
  }
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  for (const auto& t : types_) {
    if (t->Type() == type) return t.get();
  }
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
  std::vector<const TypeInfo*> all;
  for (const auto& t : types_) all.push_back(t.get());
  std::sort(all.begin(), all.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->Name() < b->Name(); });
  return all;
}

bool TypeRegistry::CallOperation(Object& target, const TypeInfo& type, std::string_view operation) const {
  const OpInfo* op = type.FindOp(operation, ArgKind::None);
  if (!op) return false;
  op->call(&target, Argument{});
  return true;
}

// The engine's own wireable types.
namespace {
void ReflectGameObject(TypeBuilder<GameObject>& t) { t.op("SetActive", &GameObject::SetActive); }
void ReflectTransform(TypeBuilder<Transform>& t) {
  t.op("SetAsFirstSibling", &Transform::SetAsFirstSibling).op("SetAsLastSibling", &Transform::SetAsLastSibling);
}
[[maybe_unused]] const bool kGameObjectRegistered = TypeRegistry::Instance().Add<GameObject>("GameObject", &ReflectGameObject);
[[maybe_unused]] const bool kTransformRegistered = TypeRegistry::Instance().Add<Transform>("Transform", &ReflectTransform);
}  // namespace

}  // namespace engine
