/*
 * Maps built objects and components back to the content they came from, keyed by their addresses,
 * so lookups make sense only while those objects live. Find goes from the narrowest place to the
 * widest: the field's value, the component's first recorded map, then the object's node.
 */
#include "engine/scene/SceneSources.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The deepest node `path` ("[2].LevelIndex") reaches below `node`.
const ContentNode* Descend(const ContentNode* node, std::string_view path) {
  // For "[2].LevelIndex" the first round takes item 2 and the second the key LevelIndex. A step
  // that doesn't resolve ends the walk, so the caller gets the nearest enclosing node, never null.
  // Brackets must hold decimal digits.
  while (!path.empty()) {
    const ContentNode* next = nullptr;
    size_t used = 0;
    if (path.front() == '[') {
      const size_t close = path.find(']');
      if (close == std::string_view::npos) break;
      size_t index = 0;
      for (const char c : path.substr(1, close - 1)) index = index * 10 + static_cast<size_t>(c - '0');
      if (node->IsSequence() && index < node->Items().size()) next = &node->Items()[index];
      used = close + 1;
    } else {
      if (path.front() == '.') path.remove_prefix(1);
      used = std::min(path.find_first_of(".["), path.size());
      if (node->IsMap()) next = node->Find(path.substr(0, used));
    }
    if (!next) break;
    node = next;
    path.remove_prefix(used);
  }
  return node;
}

}  // namespace

void SceneSources::RecordObject(const GameObject& object, const ContentNode& node) { objects_[&object] = &node; }

void SceneSources::RecordComponent(const Component& component, const ContentNode& fields) {
  components_[&component].push_back(&fields);
}

const ContentNode* SceneSources::FindObject(const GameObject& object) const {
  const auto it = objects_.find(&object);
  if (it == objects_.end()) return nullptr;
  // The name's node is preferred, so that a report points at the line naming the object.
  const ContentNode* name = it->second->IsMap() ? it->second->Find("name") : nullptr;
  return name ? name : it->second;
}

const ContentNode* SceneSources::Find(const Object& at, std::string_view field) const {
  if (const auto* object = dynamic_cast<const GameObject*>(&at)) return FindObject(*object);
  if (const auto* transform = dynamic_cast<const Transform*>(&at)) return FindObject(transform->GetGameObject());
  const auto* component = dynamic_cast<const Component*>(&at);
  if (!component) return nullptr;
  const auto it = components_.find(component);
  if (it == components_.end()) return FindObject(component->GetGameObject());
  if (!field.empty()) {
    const size_t end = std::min(field.find_first_of(".["), field.size());
    // "Activity[2].LevelIndex" is cut at 8: "Activity" is looked up here and Descend follows the
    // rest. Going backwards lets the map recorded last win.
    for (auto fields = it->second.rbegin(); fields != it->second.rend(); ++fields) {
      const ContentNode* value = (*fields)->IsMap() ? (*fields)->Find(field.substr(0, end)) : nullptr;
      if (value) return Descend(value, field.substr(end));
    }
  }
  return it->second.front();
}

}  // namespace engine
