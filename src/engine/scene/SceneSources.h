#pragma once
// SceneSources: where each object and component of a load was written, recorded by the loader
// when asked, so that checks of the built objects can name a file and line. It points into the
// parsed content, which must outlive it.

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentNode.h"

namespace engine {

class Component;
class GameObject;
class Object;

class SceneSources {
 public:
  // `node` is the object's map (for a prefab instance, the instance's map in the enclosing file).
  void RecordObject(const GameObject& object, const ContentNode& node);
  // `fields` is a map of the component's fields; overrides add one more, searched first.
  void RecordComponent(const Component& component, const ContentNode& fields);

  // Where `field` of `at` (a component; or the object itself when empty) was written: the field's
  // value, else the component's fields, else its object. Absent when nothing was recorded.
  // `field` may go into lists and structs: "Activity[2].LevelIndex".
  const ContentNode* Find(const Object& at, std::string_view field = {}) const;

 private:
  const ContentNode* FindObject(const GameObject& object) const;

  std::unordered_map<const GameObject*, const ContentNode*> objects_;
  std::unordered_map<const Component*, std::vector<const ContentNode*>> components_;
};

}  // namespace engine
