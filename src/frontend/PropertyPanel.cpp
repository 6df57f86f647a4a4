/*
 * Shows the scene tree and the selected object's fields, and writes edits back into running
 * components. Draw runs the tree first, so a click there changes selected_ in time for the fields
 * of the same frame. A field's write function yields a ContentNode that FlowText turns into one
 * line; an edit takes the reverse path, as EditField parses the typed text and passes it to the
 * field's read function. One field can be in edit at a time, held by editKey_, editText_ and
 * refusal_ between frames.
 */
#include "frontend/PropertyPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <exception>
#include <typeindex>

#include "engine/content/ContentReader.h"
#include "engine/core/SceneGraph.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/World.h"

namespace frontend {
namespace {

// Reads one edited value: references resolve at once against the running scenes.
class EditContext final : public engine::LoadContext {
 public:
  explicit EditContext(const engine::SceneGraph& graph) : graph_(graph) {}
  void Error(const engine::ContentNode&, std::string message) override {
    // The first error is kept, as later ones may just follow from it.
    if (error.empty()) error = std::move(message);
  }
  // The scenes are already running, so there is no later loading stage to wait for, and this
  // context lives just for one EditField call.
  void ResolveLater(std::function<void(engine::LoadContext&)> resolve) override { resolve(*this); }
  engine::GameObject* ResolveObject(const engine::ContentNode& where, std::string_view path) override {
    engine::GameObject* found = graph_.Find(path);
    if (!found) Error(where, "no active object at '" + std::string(path) + "'");
    return found;
  }
  std::string error;

 private:
  const engine::SceneGraph& graph_;
};

}  // namespace

std::string FlowText(const engine::ContentNode& node) {
  if (node.IsNull()) return "null";
  // Quotes are kept so that a string such as "12" is not taken for a number when the text is
  // parsed again after an edit.
  if (node.IsScalar()) return node.Quoted() ? "\"" + std::string(node.Scalar()) + "\"" : std::string(node.Scalar());
  std::string text;
  if (node.IsSequence()) {
    // The comma goes in front of an item once there is text before it: 1 and 2 become [1, 2], and
    // an empty sequence gives [].
    for (const engine::ContentNode& item : node.Items()) text += (text.empty() ? "" : ", ") + FlowText(item);
    return "[" + text + "]";
  }
  for (const auto& [key, value] : node.Entries()) text += (text.empty() ? "" : ", ") + std::string(key) + ": " + FlowText(value);
  return "{" + text + "}";
}

std::string EditField(const engine::SceneGraph& graph, engine::Component& component, const engine::FieldInfo& field,
                      const std::string& text) {
  EditContext ctx(graph);
  // Text that cannot be parsed throws, while a value the field rejects is recorded in the context.
  // Both come back as the same kind of message.
  try {
    field.read(static_cast<engine::Object*>(&component), engine::ContentReader::ReadText(text, "properties panel").Root(), ctx);
  } catch (const std::exception& error) {  // text that is not YAML
    return error.what();
  }
  return ctx.error;
}

void PropertyPanel::Draw(engine::World& world) {
  ImGui::SetNextWindowPos(ImVec2(8, 64), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(380, 520), ImGuiCond_FirstUseEver);
  ImGui::Begin("Properties");
  ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.45f), true);
  std::vector<engine::Scene*> scenes = world.Graph().LoadedScenes();
  // Added to a local vector, so the graph's own list of loaded scenes is unchanged.
  scenes.push_back(&world.Graph().PersistentScene());
  for (engine::Scene* scene : scenes) {
    if (scene->Roots().empty()) continue;
    if (ImGui::TreeNodeEx(scene->Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      for (engine::GameObject* root : scene->Roots()) DrawTree(*root);
      ImGui::TreePop();
    }
  }
  ImGui::EndChild();
  if (engine::GameObject* object = selected_.Get()) DrawFields(world, *object);
  ImGui::End();
}

void PropertyPanel::DrawTree(engine::GameObject& object) {
  const auto& children = object.GetTransform().Children();
  // OpenOnArrow leaves a click on the label free to select the object without unfolding it.
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  // The pop below tests the same condition, so the object's activity must not change between the
  // two or ImGui's style stack goes out of balance.
  if (!object.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  // The address serves as ID, which keeps siblings with equal names apart.
  const bool open = ImGui::TreeNodeEx(static_cast<const void*>(&object), flags, "%s", object.Name().c_str());
  if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
  if (ImGui::IsItemClicked()) selected_ = engine::Ref<engine::GameObject>(&object);
  // TreePop is due just for a node that reported itself open.
  if (!open) return;
  for (engine::Transform* child : children) DrawTree(child->GetGameObject());
  ImGui::TreePop();
}

void PropertyPanel::DrawFields(engine::World& world, engine::GameObject& object) {
  ImGui::Text("%s%s", object.Path().c_str(), object.ActiveInHierarchy() ? "" : " (inactive)");
  if (!object.Tag().empty()) ImGui::Text("tag %s", object.Tag().c_str());
  ImGui::BeginChild("fields");
  const engine::Transform& t = object.GetTransform();
  const engine::Vec3 p = t.Position(), e = t.EulerAngles();
  ImGui::Text("position %.2f %.2f %.2f   rotation %.0f %.0f %.0f", p.x, p.y, p.z, e.x, e.y, e.z);
  const auto& components = object.Components();
  for (size_t i = 0; i < components.size(); ++i) {
    engine::Component& c = *components[i];
    // typeid on a reference gives the dynamic type, so the derived component's fields are found.
    // An unregistered type is skipped but still counts in i.
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(std::type_index(typeid(c)));
    if (!info) continue;
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::CollapsingHeader(info->Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      for (const engine::FieldInfo& field : info->Fields()) {
        // The conversion to Object* comes before the pointer turns into void*, because after that
        // no base class adjustment is possible. EditField passes the same base.
        void* self = static_cast<engine::Object*>(&c);
        const engine::ContentNode value = field.write(self);
        // The component index separates equal field names: "speed" of the third component has the
        // key "2/speed".
        const std::string key = std::to_string(i) + "/" + field.name;
        if (!value.IsScalar()) {
          ImGui::TextWrapped("%s: %s", field.name.c_str(), FlowText(value).c_str());
        } else if (editKey_ == key) {
          ImGui::SetNextItemWidth(-1);
          // True on Enter alone. A refused text stays in the box with its message, so it can be
          // corrected.
          if (ImGui::InputText(field.name.c_str(), &editText_, ImGuiInputTextFlags_EnterReturnsTrue)) {
            refusal_ = EditField(world.Graph(), c, field, editText_);
            // With the key cleared, the next frame shows the value as the component now writes it,
            // not the text typed.
            if (refusal_.empty()) editKey_.clear();
          }
          if (!refusal_.empty()) ImGui::TextColored(ImVec4(1, 0.5f, 0.4f, 1), "%s", refusal_.c_str());
        } else {
          ImGui::Text("%s:", field.name.c_str());
          ImGui::SameLine();
          // The field name after ## keeps two buttons apart when their values are equal, as in
          // 0##x and 0##y.
          if (ImGui::SmallButton((FlowText(value) + "##" + field.name).c_str())) {
            editKey_ = key;
            editText_ = FlowText(value);
            refusal_.clear();
          }
          if (!field.about.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", field.about.c_str());
        }
      }
    }
    ImGui::PopID();
  }
  ImGui::EndChild();
}

}  // namespace frontend
