#pragma once
// PropertyPanel: a panel with the loaded scenes' objects as a tree and, for the selected object, its
// components' fields as the reflection registry writes them. A scalar field (a number, a flag, a
// string, a reference path) can be edited: the text typed is read back through the field's own
// reader, so it accepts exactly what a scene file would, and a refusal is shown beside it.

#include <string>

#include "engine/content/ContentNode.h"
#include "engine/core/Object.h"

namespace engine {
class Component;
class GameObject;
class SceneGraph;
class World;
struct FieldInfo;
}

namespace frontend {

// A content value on one line, as a scene file would write it in flow style.
std::string FlowText(const engine::ContentNode& node);

// Reads `text` into `field` of `component` as a scene file's value would be read; references are
// paths to active objects of the running scenes. Returns the refusal, empty when the value was set
// (a refused value leaves the field as it was).
std::string EditField(const engine::SceneGraph& graph, engine::Component& component, const engine::FieldInfo& field,
                      const std::string& text);

class PropertyPanel {
 public:
  void Draw(engine::World& world);

 private:
  void DrawTree(engine::GameObject& object);
  void DrawFields(engine::World& world, engine::GameObject& object);

  engine::Ref<engine::GameObject> selected_;
  std::string editKey_;  // "<component index>/<field>" being edited
  std::string editText_;
  std::string refusal_;
};

}  // namespace frontend
