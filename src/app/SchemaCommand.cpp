/*
 * Generates the JSON Schema for scene and prefab files from the reflected type information, so the
 * schema follows the registered types and their fields. SceneSchema gathers the component types
 * and fills the $defs section; the helpers above it each build one piece. The pieces point at one
 * another by $ref, which lets objects nest to any depth, and a $ref works only if its name matches
 * a key in $defs exactly.
 */
#include "app/SchemaCommand.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/DescribeCommand.h"
#include "engine/reflect/TypeInfo.h"

namespace app {
namespace {

using engine::FieldShape;
using engine::TypeInfo;
using Json = nlohmann::ordered_json;

// Anything the content reader gives as a scalar: a string, or a number or bool written bare.
Json Scalar() { return Json{{"type", Json::array({"string", "number", "boolean"})}}; }

// Takes the schema by value, so the description lands on a copy and the same base schema can be
// described differently elsewhere.
Json Described(Json schema, const std::string& text) {
  schema["description"] = text;
  return schema;
}

Json OrNull(Json schema) { return Json{{"anyOf", Json::array({std::move(schema), Json{{"type", "null"}}})}}; }

Json Numbers(int count) {
  // The JSON library reads a braced list of pairs that each start with a string as an object, so
  // items becomes an object with one key. Equal minimum and maximum fix the length: with count 3,
  // [0, 1.5, 0] passes and [0, 1] does not.
  return Json{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", count}, {"maxItems", count}};
}

// Declared ahead because ShapeSchema and StructSchema call each other: a struct has fields, and a
// field may be a struct.
Json StructSchema(const TypeInfo& type, Json properties);

// Strings, references, event lists and lists also accept null; booleans, numbers, number arrays
// and enums do not. Lists recurse into their item shape, so a list of Int becomes an array of
// integers, or null.
Json ShapeSchema(const FieldShape& shape) {
  switch (shape.kind) {
    // An empty schema accepts any value.
    case FieldShape::Kind::Any: return Json::object();
    case FieldShape::Kind::Bool: return Json{{"type", "boolean"}};
    case FieldShape::Kind::Int: return Json{{"type", "integer"}};
    case FieldShape::Kind::Number: return Json{{"type", "number"}};
    case FieldShape::Kind::String: return OrNull(Scalar());
    case FieldShape::Kind::Numbers: return Numbers(shape.count);
    case FieldShape::Kind::Enum: return Json{{"enum", shape.values}};
    case FieldShape::Kind::Reference: return OrNull(Scalar());
    case FieldShape::Kind::EventList: return OrNull(Json{{"type", "array"}, {"items", {{"$ref", "#/$defs/call"}}}});
    case FieldShape::Kind::List: return OrNull(Json{{"type", "array"}, {"items", ShapeSchema(*shape.item)}});
    // Struct fields are written out in place rather than through a $ref, so a struct type must not
    // contain itself, directly or through a list, or this would not end.
    case FieldShape::Kind::Struct: return StructSchema(*shape.structInfo(), Json::object());
  }
  return Json::object();
}

// A field about "Walking speed" with unit "m/s" reads "Walking speed (m/s)"; without a unit the
// text stands alone.
std::string Description(const engine::FieldInfo& f) { return f.unit.empty() ? f.about : f.about + " (" + f.unit + ")"; }

// A map of the type's fields; keys it lacks keep their defaults, others are unknown fields.
Json StructSchema(const TypeInfo& type, Json properties) {
  // Fields are added to the properties passed in, which is how ComponentSchema gets its extra
  // "enabled" entry. No field is marked as required, and additionalProperties false makes a
  // misspelled name an error.
  for (const engine::FieldInfo& f : type.Fields()) {
    Json field = ShapeSchema(f.shape);
    field["description"] = Description(f);
    properties[f.name] = std::move(field);
  }
  return Json{{"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
}

Json ComponentSchema(const TypeInfo& type) {
  Json schema = StructSchema(type, Json{{"enabled", {{"type", "boolean"}, {"description", "Whether the component starts enabled"}}}});
  // Replaces the plain "object" set by StructSchema. A component written in YAML as a bare type
  // name with a colon has the value null, and this lets it through.
  schema["type"] = Json::array({"object", "null"});
  schema["description"] = type.About();
  return schema;
}

// {Type: {fields}} for any number of component types (overrides), or exactly one (a component).
Json ComponentMap(const std::vector<const TypeInfo*>& components, bool one) {
  Json properties = Json::object();
  for (const TypeInfo* t : components) properties[t->Name()] = Json{{"$ref", "#/$defs/component." + t->Name()}};
  Json schema{{"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
  // For a component, a map with one known type passes, while an empty map or one with two types
  // fails. For overrides the count stays open, so one entry can change several components of an
  // object.
  if (one) {
    schema["minProperties"] = 1;
    schema["maxProperties"] = 1;
  }
  return schema;
}

Json CallSchema() {
  Json names = Json::array();
  for (const TypeInfo* t : ReferenceTypes()) {
    for (const engine::OpInfo& op : t->Ops()) {
      const std::string name = t->Name() + "." + op.name;
      // An operation name that occurs twice on a type gives the same text, such as Door.Open, and
      // goes into the enum once. The search is linear, and the order of first appearance is kept.
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  return Json{{"type", "object"},
              {"description", "One call of an event list: an operation of a type on the target object"},
              {"required", Json::array({"target", "call"})},
              {"properties",
               {{"target", Described(Scalar(), "Path of the object from the scene root")},
                {"call", {{"enum", std::move(names)}, {"description", "Type.Operation"}}},
                {"arg", {{"description", "The operation's one constant argument (an object path for object arguments)"}}}}},
              {"additionalProperties", false}};
}

Json ObjectSchema() {
  // Children refer back to the object definition instead of containing it, which is what makes the
  // nesting finite to write down.
  const Json list{{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}};
  // The anyOf asks for a name or a prefab and also allows both, so a prefab instance may carry its
  // own name. The keys of overrides are object paths, which cannot be listed beforehand; there
  // additionalProperties gives the schema for their values instead of forbidding them.
  return Json{
      {"type", "object"},
      {"description", "A scene object, or an instance of a prefab"},
      {"anyOf", Json::array({Json{{"required", Json::array({"name"})}}, Json{{"required", Json::array({"prefab"})}}})},
      {"properties",
       {{"name", {{"type", "string"}, {"description", "The object's name; no '/'"}}},
        {"tag", Described(Scalar(), "Tag, as trigger components compare it")},
        {"layer", Described(Scalar(), "Layer name from game.yaml")},
        {"active", {{"type", "boolean"}, {"description", "Whether the object starts active"}}},
        {"transform",
         {{"type", "object"},
          {"properties",
           {{"position", Described(Numbers(3), "Local position (m)")},
            {"rotation", Described(Numbers(3), "Local rotation, Euler degrees [x, y, z]")},
            {"scale", Described(Numbers(3), "Local scale")}}},
          {"additionalProperties", false}}},
        {"components", {{"type", "array"}, {"items", {{"$ref", "#/$defs/component"}}}}},
        {"children", list},
        {"prefab", {{"type", "string"}, {"description", "Asset path of a prefab to instantiate"}}},
        {"overrides",
         {{"type", "object"},
          {"description", "{object path in the prefab: {Type: {fields}}}"},
          {"additionalProperties", {{"$ref", "#/$defs/overrides"}}}}}}},
      {"additionalProperties", false}};
}

}  // namespace

std::string SceneSchema() {
  std::vector<const TypeInfo*> components;
  // Only components can be attached to objects, so other reference types are left out here, though
  // CallSchema still offers their operations as call targets.
  for (const TypeInfo* t : ReferenceTypes()) {
    if (t->IsComponent()) components.push_back(t);
  }
  Json defs = Json::object();
  defs["scene"] = Json{{"type", "object"},
                       {"required", Json::array({"objects"})},
                       {"properties", {{"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}}},
                       {"additionalProperties", false}};
  defs["object"] = ObjectSchema();
  defs["component"] = ComponentMap(components, true);
  defs["overrides"] = ComponentMap(components, false);
  defs["call"] = CallSchema();
  // The prefix must stay the same as in ComponentMap, which builds its references from it. It also
  // keeps a type's name from clashing with fixed entries such as "object" or "call".
  for (const TypeInfo* t : components) defs["component." + t->Name()] = ComponentSchema(*t);
  // A file passes either as a scene, a map with an objects list, or as a single object, the form
  // of a prefab.
  const Json schema{{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                    {"title", "wardrounds scene or prefab file"},
                    {"description", "Generated by `wardrounds schema`"},
                    {"anyOf", Json::array({Json{{"$ref", "#/$defs/scene"}}, Json{{"$ref", "#/$defs/object"}}})},
                    {"$defs", std::move(defs)}};
  // Indented by two spaces, with keys in the order they were inserted, so the same types in the
  // same order give the same text.
  return schema.dump(2) + "\n";
}

int Schema(std::FILE* out) {
  std::fputs(SceneSchema().c_str(), out);
  return 0;
}

}  // namespace app
