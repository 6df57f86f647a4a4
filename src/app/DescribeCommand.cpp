#include "app/DescribeCommand.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/core/NearestNames.h"
#include "engine/core/CaseFolding.h"
#include "engine/reflect/TypeRegistry.h"

namespace app {
namespace {

using engine::ContentNode;
using engine::FieldInfo;
using engine::OpInfo;
using engine::TypeInfo;

std::map<std::string, std::vector<const TypeInfo*>> ByFolder() {
  std::map<std::string, std::vector<const TypeInfo*>> folders;
  for (const TypeInfo* t : ReferenceTypes()) folders[t->Folder()].push_back(t);
  return folders;
}

// A default as scene files would write it, on one line.
std::string Flow(const ContentNode& node) {
  switch (node.GetKind()) {
    case ContentNode::Kind::Null: return "none";
    case ContentNode::Kind::Scalar: return node.Quoted() ? "\"" + std::string(node.Scalar()) + "\"" : std::string(node.Scalar());
    case ContentNode::Kind::Sequence: {
      std::string text = "[";
      for (const ContentNode& item : node.Items()) text += (text.size() > 1 ? ", " : "") + Flow(item);
      return text + "]";
    }
    case ContentNode::Kind::Map: {
      std::string text = "{";
      for (const auto& [key, value] : node.Entries()) text += (text.size() > 1 ? ", " : "") + std::string(key) + ": " + Flow(value);
      return text + "}";
    }
  }
  return {};
}

std::string Number(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string Range(const FieldInfo& f) {
  return f.range ? Number(f.range->first) + " .. " + Number(f.range->second) : std::string();
}

// The field's type; an enum's (or a list of enums') names follow it.
std::string TypeOf(const FieldInfo& f) {
  const engine::FieldShape* shape = &f.shape;
  if (shape->kind == engine::FieldShape::Kind::List && shape->item) shape = shape->item.get();
  if (shape->kind != engine::FieldShape::Kind::Enum) return f.typeName;
  std::string names;
  for (const std::string& v : shape->values) names += (names.empty() ? "" : ", ") + v;
  return f.typeName + " (" + names + ")";
}

std::string Argument(const OpInfo& op) {
  if (op.arg == engine::ArgKind::None) return "none";
  return op.unit.empty() ? op.argTypeName : op.argTypeName + " (" + op.unit + ")";
}

struct FieldRow {
  std::string name;
  const FieldInfo* field;
  std::string defaultValue;
};

// The type's fields in declaration order; a field holding a reflected struct is followed by the
// struct's own fields as "Field.Sub", or "Field[].Sub" for a list (their defaults are the struct's).
std::vector<FieldRow> FieldRows(const TypeInfo& type, const std::string& prefix, const ContentNode& defaults) {
  std::vector<FieldRow> rows;
  for (const FieldInfo& f : type.Fields()) {
    const ContentNode* value = defaults.Find(f.name);
    rows.push_back({prefix + f.name, &f, value ? Flow(*value) : std::string()});
    if (f.structInfo) {
      const TypeInfo& held = *f.structInfo();
      const std::string inner = prefix + f.name + (f.typeName.rfind("list of ", 0) == 0 ? "[]." : ".");
      for (FieldRow& row : FieldRows(held, inner, held.Defaults())) rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::string TypeText(const TypeInfo& type) {
  std::string text = type.Name() + " (" + type.Folder() + "): " + type.About() + "\n";
  const std::vector<FieldRow> rows = FieldRows(type, "", type.Defaults());
  if (!rows.empty()) text += "\nFields:\n";
  for (const FieldRow& row : rows) {
    const FieldInfo& f = *row.field;
    text += "  " + row.name + "  " + TypeOf(f);
    if (!f.unit.empty()) text += ", " + f.unit;
    if (!row.defaultValue.empty()) text += ", default " + row.defaultValue;
    if (f.range) text += ", range " + Range(f);
    text += "\n      " + f.about + "\n";
  }
  if (!type.Ops().empty()) text += "\nOperations:\n";
  for (const OpInfo& op : type.Ops()) text += "  " + op.name + "(" + Argument(op) + ")\n      " + op.about + "\n";
  return text;
}

std::string IndexText() {
  std::string text;
  for (const auto& [folder, types] : ByFolder()) {
    text += folder + "\n";
    for (const TypeInfo* t : types) {
      std::string name = t->Name();
      name.resize(std::max<size_t>(name.size() + 2, 28), ' ');
      text += "  " + name + t->About() + "\n";
    }
  }
  return text;
}

std::string Cell(std::string text) {
  for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2)) text.replace(at, 1, "\\|");
  return text;
}

std::string TypeMarkdown(const TypeInfo& type) {
  std::string md = "### " + type.Name() + "\n\n" + type.About() + " (`" + type.Folder() + "`)\n";
  const std::vector<FieldRow> rows = FieldRows(type, "", type.Defaults());
  if (!rows.empty()) {
    md += "\n| Field | Type | Unit | Default | Range | Meaning |\n|---|---|---|---|---|---|\n";
    for (const FieldRow& row : rows) {
      const FieldInfo& f = *row.field;
      md += "| `" + row.name + "` | " + Cell(TypeOf(f)) + " | " + Cell(f.unit) + " | " +
            (row.defaultValue.empty() ? "" : "`" + Cell(row.defaultValue) + "`") + " | " + Range(f) + " | " +
            Cell(f.about) + " |\n";
    }
  }
  if (!type.Ops().empty()) {
    md += "\n| Operation | Argument | Meaning |\n|---|---|---|\n";
    for (const OpInfo& op : type.Ops()) md += "| `" + op.name + "` | " + Cell(Argument(op)) + " | " + Cell(op.about) + " |\n";
  }
  return md;
}

std::vector<std::string> TypeNames() {
  std::vector<std::string> names;
  for (const TypeInfo* t : ReferenceTypes()) names.push_back(t->Name());
  return names;
}

}  // namespace

std::vector<const TypeInfo*> ReferenceTypes() {
  std::vector<const TypeInfo*> types;
  for (const TypeInfo* t : engine::TypeRegistry::Instance().Types()) {
    if (!t->Folder().empty() && t->Folder().rfind("tests/", 0) != 0) types.push_back(t);
  }
  return types;
}

std::string ComponentsMarkdown() {
  std::string md =
      "# Component reference\n\n"
      "Every type a scene or prefab file may name, by the folder it is defined in. Generated from the\n"
      "reflection registry by `wardrounds describe --markdown > docs/components.md`; do not edit by hand.\n\n"
      "Content-facing names keep their spelling, odd ones included (`disable_em`, `poses`, `Adds`,\n"
      "`m_AnimatorSetBool`, `DialougeOpenAnimation`, `SetControlls`, `NexActivityUnlock`, and the preference\n"
      "key \"EnironmentIndex\"): scene and prefab files, and players' stored preferences, read them by these\n"
      "names, so correcting one breaks everything that uses it. Leave them as they are.\n";
  for (const auto& [folder, types] : ByFolder()) {
    md += "\n## " + folder + "\n\n| Type | Purpose |\n|---|---|\n";
    for (const TypeInfo* t : types) md += "| [" + t->Name() + "](#" + engine::ToLower(t->Name()) + ") | " + Cell(t->About()) + " |\n";
    for (const TypeInfo* t : types) md += "\n" + TypeMarkdown(*t);
  }
  return md;
}

int Describe(const DescribeRequest& request, std::FILE* out, std::FILE* err) {
  if (request.type.empty()) {
    std::fputs(request.markdown ? ComponentsMarkdown().c_str() : IndexText().c_str(), out);
    return 0;
  }
  for (const TypeInfo* t : ReferenceTypes()) {
    if (t->Name() == request.type) {
      std::fputs(request.markdown ? TypeMarkdown(*t).c_str() : TypeText(*t).c_str(), out);
      return 0;
    }
  }
  std::fprintf(err, "wardrounds describe: unknown component type '%s'%s\n", request.type.c_str(),
               engine::DidYouMean(request.type, TypeNames()).c_str());
  return 1;
}

}  // namespace app
