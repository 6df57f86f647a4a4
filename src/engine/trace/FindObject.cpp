/*
 * Looks an object up by plain name, or by a root's name followed by a path below it.
 */
#include "engine/trace/FindObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"

namespace engine {

GameObject* FindObject(const SceneGraph& graph, std::string_view nameOrPath) {
  const size_t slash = nameOrPath.find('/');
  const std::string_view rootName = nameOrPath.substr(0, slash);
  GameObject* found = nullptr;
  graph.ForEachObject(
      [&](GameObject& o) {
        if (slash == std::string_view::npos) {
          if (o.Name() == nameOrPath) found = &o;
        } else if (o.GetTransform().Parent() == nullptr && o.Name() == rootName) {
          // For "HUD/Controls/ActionButton" this looks up "Controls/ActionButton" below HUD. If
          // that fails, another root named HUD can still match.
          if (Transform* t = o.GetTransform().Find(nameOrPath.substr(slash + 1))) found = &t->GetGameObject();
        }
        return found == nullptr;
      },
      true);
  return found;
}

}  // namespace engine
