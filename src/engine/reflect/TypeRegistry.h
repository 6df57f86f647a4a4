#pragma once
// TypeRegistry: the one registry of component types, their designer-set fields and the
// operations designers may wire from event lists. Scene loading, the content checker and tests
// all read it. Types register with REGISTER_COMPONENT (Reflection.h).

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflect/ReflectFwd.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  // Registers component (or GameObject/Transform) type T under `name`, defined in `sourceFile`
  // (its folder below src/ is where the reference lists it). Returns true so it can initialise
  // a static. Registering a name twice is a programming error. Defined in Reflection.h.
  template <class T>
  bool Add(std::string_view name, void (*reflect)(TypeBuilder<T>&) = &T::Reflect, std::string_view sourceFile = {});

  // Absent when unknown.
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* Of(const Component& component) const;
  std::vector<const TypeInfo*> Types() const;
  // For "did you mean": every registered name in name order, or those of component types only.
  std::vector<std::string> Names(bool componentsOnly) const;

  // Calls a registered operation without argument by name; false when there is none.
  bool CallOperation(Object& target, const TypeInfo& type, std::string_view operation) const;

 private:
  // "engine/ui" for ".../src/engine/ui/Image.cpp"; "tests/..." for a type of a test.
  static std::string SourceFolder(std::string_view sourceFile);
  TypeInfo& Insert(std::string_view name, std::type_index type);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  // Loading looks a type up for every component it reads. Keys are the types' own names.
  std::unordered_map<std::string_view, const TypeInfo*> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace engine
