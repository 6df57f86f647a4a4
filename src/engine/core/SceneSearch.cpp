/*
 * Answers two kinds of lookup over the same scene order. Tag, name and path queries go down from
 * the scene roots through ForEachObjectIn, whose callback decides on each object and can end the
 * walk. Searches by type start from components found elsewhere, so Visible checks each one from
 * the object upwards and InSceneOrder then sorts the holders. Both kinds take their scene list
 * from AllScenes, which is what keeps their orders in agreement.
 */
#include "engine/core/SceneSearch.h"

#include <algorithm>

#include "engine/core/CaseFolding.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneGraph.h"

namespace engine {

bool SceneSearch::Visible(const Component& component, bool includeInactive) {
  if (component.IsDestroyed()) return false;
  const GameObject& object = component.GetGameObject();
  if (!includeInactive && !object.ActiveInHierarchy()) return false;
  // Starts at the object itself, so a pending destroy on it counts as well as one on an ancestor.
  // The tree walk needs no such climb, since it never goes below a destroyed object.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (t->GetGameObject().IsDestroyed()) return false;
  }
  return true;
}

// Walks only into the objects' ancestors, so a few objects in a big scene cost little more than
// the ancestors' children lists.
void SceneSearch::InSceneOrder(std::vector<GameObject*>& objects) const {
  // Address order is not the result: it brings repeats together for unique and lets the binary
  // searches below work.
  std::sort(objects.begin(), objects.end());
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
  if (objects.size() < 2) return;
  std::vector<const GameObject*> above;
  for (const GameObject* o : objects) {
    for (const Transform* p = o->GetTransform().Parent(); p; p = p->Parent()) above.push_back(&p->GetGameObject());
  }
  std::sort(above.begin(), above.end());
  above.erase(std::unique(above.begin(), above.end()), above.end());
  auto in = [](const auto& sorted, const GameObject* o) { return std::binary_search(sorted.begin(), sorted.end(), o); };

  std::vector<GameObject*> ordered;
  ordered.reserve(objects.size());
  auto visit = [&](auto& self, GameObject& o) -> void {
    if (in(objects, &o)) ordered.push_back(&o);
    // An object that is no ancestor of a wanted one has nothing to find below it, so its branch is
    // cut here. A wanted object can also be an ancestor of another, hence the push comes before
    // this test.
    if (!in(above, &o)) return;
    for (Transform* child : o.GetTransform().Children()) self(self, child->GetGameObject());
  };
  for (Scene* scene : AllScenes()) {
    for (GameObject* root : scene->Roots()) visit(visit, *root);
    // Every wanted object has been placed, so the remaining scenes need no visit.
    if (ordered.size() == objects.size()) break;
  }
  objects = std::move(ordered);
}

std::vector<Scene*> SceneSearch::AllScenes() const {
  std::vector<Scene*> order = graph_.LoadedScenes();
  order.push_back(&graph_.PersistentScene());
  return order;
}

void SceneSearch::ForEachObjectIn(const std::vector<Scene*>& scenes, const std::function<bool(GameObject&)>& visit,
                                  bool includeInactive) const {
  // The result says whether the whole walk goes on, not whether this object matched. A lambda
  // cannot name itself, so it is passed in as `self`. `visit` must not add, remove or reorder
  // children, because the loop runs over the live child list.
  auto walk = [&](auto& self, GameObject& o) -> bool {
    // Returning true skips this object with its subtree and still moves on to its siblings.
    if (o.IsDestroyed() || (!includeInactive && !o.ActiveInHierarchy())) return true;
    if (!visit(o)) return false;
    for (Transform* child : o.GetTransform().Children()) {
      if (!self(self, child->GetGameObject())) return false;
    }
    return true;
  };
  for (Scene* scene : scenes) {
    for (GameObject* root : scene->Roots()) {
      if (!walk(walk, *root)) return;
    }
  }
}

void SceneSearch::ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
  ForEachObjectIn(AllScenes(), visit, includeInactive);
}

GameObject* SceneSearch::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject(
      [&](GameObject& o) {
        if (o.CompareTag(tag)) found = &o;
        // False as soon as one is found, which ends the walk at the first match.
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

std::vector<GameObject*> SceneSearch::Matches(const std::vector<Scene*>& scenes, std::string_view nameOrPath,
                                             bool includeInactive, bool all) const {
  // For "HUD/Panel/Next" the slash is at 3, so rootName is "HUD" and "Panel/Next" is looked up
  // below it. Without a slash, rootName is the whole string and goes unused.
  const size_t slash = nameOrPath.find('/');
  const std::string_view rootName = nameOrPath.substr(0, slash);
  std::vector<GameObject*> found;
  ForEachObjectIn(
      scenes,
      [&](GameObject& o) {
        if (slash == std::string_view::npos) {
          if (o.Name() != nameOrPath) return true;
          found.push_back(&o);
          return all;
        }
        if (o.GetTransform().Parent() == nullptr && o.Name() == rootName) {
          Transform* t = o.GetTransform().Find(nameOrPath.substr(slash + 1));
          if (t && (includeInactive || t->GetGameObject().ActiveInHierarchy())) {
            found.push_back(&t->GetGameObject());
            // Stops even when `all` is set, so a path yields at most one object.
            return false;
          }
        }
        return true;
      },
      includeInactive);
  return found;
}

GameObject* SceneSearch::Find(std::string_view nameOrPath, bool includeInactive) const {
  const std::vector<GameObject*> found = Matches(AllScenes(), nameOrPath, includeInactive, false);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> SceneSearch::FindCandidates(std::string_view scenePath, bool includeInactive) const {
  std::vector<Scene*> scenes = AllScenes();
  if (const size_t colon = scenePath.find(':'); colon != std::string_view::npos) {
    const std::string_view prefix = scenePath.substr(0, colon);
    std::vector<Scene*> named;
    for (Scene* scene : scenes) {
      if (EqualsIgnoreCase(scene->Name(), prefix)) named.push_back(scene);
    }
    // The prefix is cut only when a scene matched. Otherwise "Door:Left" is still searched whole,
    // in all scenes.
    if (!named.empty()) {
      scenes = std::move(named);
      scenePath.remove_prefix(colon + 1);
    }
  }
  return Matches(scenes, scenePath, includeInactive, true);
}

std::string SceneSearch::QualifiedPath(const GameObject& object) {
  const Transform* root = &object.GetTransform();
  while (root->Parent()) root = root->Parent();
  return root->GetGameObject().GetScene().Name() + ":" + object.Path();
}

std::string SceneSearch::AmbiguityNote(const std::vector<GameObject*>& candidates) {
  constexpr size_t kListed = 4;  // a common name ("Text") can have dozens
  std::string note = std::to_string(candidates.size()) + " objects have that name (";
  // With 6 candidates this lists 4 and the next line adds ", and 2 more".
  for (size_t i = 0; i < candidates.size() && i < kListed; ++i) note += (i ? ", " : "") + QualifiedPath(*candidates[i]);
  if (candidates.size() > kListed) note += ", and " + std::to_string(candidates.size() - kListed) + " more";
  return note + "); the first is taken, name one as SCENE:PATH";
}

}  // namespace engine
