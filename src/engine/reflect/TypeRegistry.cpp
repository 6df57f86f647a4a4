/*
 * Holds the registered types and answers lookups by name, by C++ type and by component. Insert
 * fills one owning list and two maps pointing into it; the Find overloads read the maps, while
 * Types sorts the list and Names filters that result.
 */
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"

namespace engine {

// Built on the first call, so a registration in any source file's static initialiser finds it
// ready.
TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

std::string TypeRegistry::SourceFolder(std::string_view sourceFile) {
  std::string_view folder = sourceFile.substr(0, std::min(sourceFile.rfind('/'), sourceFile.size()));
  // The last src/ counts, and only as a whole path component: /a/src/engine/ui gives engine/ui,
  // while /a/mysrc/ui comes back unchanged.
  if (const size_t src = folder.rfind("src/"); src != std::string_view::npos && (src == 0 || folder[src - 1] == '/')) {
    return std::string(folder.substr(src + 4));
  }
  if (const size_t tests = folder.rfind("tests/"); tests != std::string_view::npos) return std::string(folder.substr(tests));
  return std::string(folder);
}

TypeInfo& TypeRegistry::Insert(std::string_view name, std::type_index type) {
  assert(!Find(name) && "a component type name is registered twice: each REGISTER_COMPONENT must be unique");
  // Both maps point at the heap object, and the name key views its string, so growth of types_
  // leaves them valid.
  TypeInfo& info = *types_.emplace_back(std::make_unique<TypeInfo>(std::string(name), type));
  byName_.emplace(info.Name(), &info);
  byType_.emplace(type, &info);  // the first registration of a C++ type names it
  return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it != byName_.end() ? it->second : nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  const auto it = byType_.find(type);
  return it != byType_.end() ? it->second : nullptr;
}

// typeid yields the dynamic type, so an unregistered subclass is not found as its base.
const TypeInfo* TypeRegistry::Of(const Component& component) const { return Find(typeid(component)); }

std::vector<const TypeInfo*> TypeRegistry::Types() const {
  std::vector<const TypeInfo*> all;
  for (const auto& t : types_) all.push_back(t.get());
  // Registration order across source files is not fixed; sorting makes the result repeatable.
  std::sort(all.begin(), all.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->Name() < b->Name(); });
  return all;
}

std::vector<std::string> TypeRegistry::Names(bool componentsOnly) const {
  std::vector<std::string> names;
  for (const TypeInfo* t : Types()) {
    if (!componentsOnly || t->IsComponent()) names.push_back(t->Name());
  }
  return names;
}

// `type` must describe `target`, since the operation receives just an Object pointer.
bool TypeRegistry::CallOperation(Object& target, const TypeInfo& type, std::string_view operation) const {
  const OpInfo* op = type.FindOp(operation, ArgKind::None);
  if (!op) return false;
  op->call(&target, Argument{});
  return true;
}

}  // namespace engine
