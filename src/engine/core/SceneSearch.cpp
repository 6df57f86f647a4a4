#include "engine/core/SceneSearch.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneGraph.h"

namespace engine {

void SceneSearch::ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
  auto walk = [&](auto& self, GameObject& o) -> bool {
    if (o.IsDestroyed() || (!includeInactive && !o.ActiveInHierarchy())) return true;
    if (!visit(o)) return false;
    for (Transform* child : o.GetTransform().Children()) {
      if (!self(self, child->GetGameObject())) return false;
    }
    return true;
  };
  std::vector<Scene*> order = graph_.LoadedScenes();
  order.push_back(&graph_.PersistentScene());
  for (Scene* scene : order) {
    for (GameObject* root : scene->Roots()) {
      if (!walk(walk, *root)) return;
    }
  }
}

GameObject* SceneSearch::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject(
      [&](GameObject& o) {
        if (o.CompareTag(tag)) found = &o;
        return found == nullptr;
      },
      false);
  return found;
}

std::vector<GameObject*> SceneSearch::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  ForEachObject(
      [&](GameObject& o) {
        if (o.CompareTag(tag)) found.push_back(&o);
        return true;
      },
      false);
  return found;
}

GameObject* SceneSearch::Find(std::string_view nameOrPath, bool includeInactive) const {
  const size_t slash = nameOrPath.find('/');
  const std::string_view rootName = nameOrPath.substr(0, slash);
  GameObject* found = nullptr;
  ForEachObject(
      [&](GameObject& o) {
        if (slash == std::string_view::npos) {
          if (o.Name() == nameOrPath) found = &o;
        } else if (o.GetTransform().Parent() == nullptr && o.Name() == rootName) {
          Transform* t = o.GetTransform().Find(nameOrPath.substr(slash + 1));
          if (t && (includeInactive || t->GetGameObject().ActiveInHierarchy())) found = &t->GetGameObject();
        }
        return found == nullptr;
      },
      includeInactive);
  return found;
}

}  // namespace engine
