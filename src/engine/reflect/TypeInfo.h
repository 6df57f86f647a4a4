#pragma once
// TypeInfo: the reflection table of one type, built by its Reflect (TypeBuilder.h) and found in
// the TypeRegistry: its designer-set fields and the operations event lists may call.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/core/Component.h"
#include "engine/reflect/Argument.h"
#include "engine/reflect/FieldShape.h"

namespace engine {

class EventList;
class GameObject;
class LoadContext;
class TypeInfo;

struct FieldInfo {
  std::string name;
  std::string typeName;
  // `self` is the owner erased to Object* for objects and components, to the struct's own type
  // otherwise. `write` gives the canonical content `read` accepts back.
  std::function<void(void* self, const ContentNode& value, LoadContext& ctx)> read;
  std::function<ContentNode(const void* self)> write;
  std::optional<std::pair<float, float>> range;  // designer-facing slider limits, if any
  std::string about;                             // one line for designers: what the field means
  std::string unit;                              // "s", "m", "degrees", "0..1"; empty when it has none
  // The table of a reflected struct the field holds (alone or as list items); null otherwise.
  const TypeInfo* (*structInfo)() = nullptr;
  FieldShape shape;  // the content Read accepts, for the schema
  // For a field that is an event list, or a reflected struct (alone or as list items) with event
  // lists among its fields at any depth: calls `visit` with each of those lists on `self`, so
  // content checks can read their calls. Empty for other fields.
  std::function<void(const void* self, const std::function<void(const EventList&)>& visit)> eachEventList;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::string argTypeName;
  Object* (*resolveArg)(GameObject&) = nullptr;  // object arguments: the parameter's type on an object
  std::function<void(void* self, const Argument& arg)> call;
  std::string about;  // one line for designers: what the call does and what its argument means
  std::string unit;   // the argument's unit, as a field's ("s" for a delay); empty when it has none
};

class TypeInfo {
 public:
  TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

  const std::string& Name() const { return name_; }
  std::type_index Type() const { return type_; }
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  const std::vector<OpInfo>& Ops() const { return ops_; }
  // One line for designers: what the type is for.
  const std::string& About() const { return about_; }
  // Where the type is defined, from the source root: "engine/ui", "game/activities".
  const std::string& Folder() const { return folder_; }
  // The fields of a default-constructed instance, as WriteFields gives them; an empty map for
  // types without fields.
  ContentNode Defaults() const;
  const FieldInfo* FindField(std::string_view name) const;
  // For "did you mean": the names of the fields and of the operations, in table order.
  std::vector<std::string> FieldNames() const;
  std::vector<std::string> OpNames() const;
  // Operations may be overloaded by their argument: FindOp without a kind gives the first one
  // registered under the name.
  const OpInfo* FindOp(std::string_view name) const;
  const OpInfo* FindOp(std::string_view name, ArgKind arg) const;

  bool IsComponent() const { return static_cast<bool>(create_); }
  // Whether the type overrides a trigger hook (OnTriggerEnter or OnTriggerExit).
  bool HearsTriggers() const { return hearsTriggers_; }
  std::unique_ptr<Component> Create() const { return create_(); }
  // The thing of this type an object carries (itself, its transform or a component); may be absent.
  Object* TargetOn(GameObject& object) const { return targetOn_ ? targetOn_(object) : nullptr; }

 private:
  template <class T>
  friend class TypeBuilder;
  friend class TypeRegistry;

  std::string name_;
  std::type_index type_;
  std::vector<FieldInfo> fields_;
  std::vector<OpInfo> ops_;
  std::string about_;
  std::string folder_;
  std::function<ContentNode()> defaults_;
  std::function<std::unique_ptr<Component>()> create_;
  Object* (*targetOn_)(GameObject&) = nullptr;
  bool hearsTriggers_ = false;
};

}  // namespace engine
