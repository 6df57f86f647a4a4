#pragma once
// SceneSearch: finding objects across the loaded scenes, by component type, tag, name or path,
// and visiting them in scene order.
//
// Scene order is the loaded scenes in load order, then the persistent scene; within a scene, its
// roots in order and parents before children. Searches see active objects only unless asked, and
// never an object whose destroy is pending, nor anything below one (Find's paths aside: see
// there). Reached through SceneGraph, which owns one.
//
// Searches by type look only at the components of the classes that are the type (the graph's
// ComponentIndex) and put what they find in scene order by walking only the branches that lead to
// it; a search by type that finds nothing is answered at once until the graph changes. Searches by
// tag and by name walk the scenes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/GameObject.h"

namespace engine {

class Scene;
class SceneGraph;

class SceneSearch {
 public:
  SceneSearch(const SceneGraph& graph, ComponentIndex& index) : graph_(graph), index_(index) {}

  // The first component that is a T on the first object in scene order that has one.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  // Every component that is a T, by object in scene order, each object's in component order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // By name ("Player"): the first object of that name in scene order. By path from a root
  // ("HUD/Panel/Next"): for each root of that name in scene order, the path is followed step by
  // step through the first child of each name (no other child of the same name is tried), and the
  // first root whose path ends at an object gives it. Without `includeInactive`, an object that
  // is not active in hierarchy is never the answer, and a path that ends at one goes on to the
  // next root of that name. A pending destroy hides an object and its subtree from a search by
  // name, and a root from a path; the steps of a path below its root do not look at it.
  GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
  // The designers' instruments' lookup (watch paths, scripted clicks): Find's name or path,
  // optionally behind a scene prefix, "SCENE:PATH" ("Hospital:Nurse"), which looks in that scene
  // alone: a loaded scene (letter case ignored; all of them if several share the name) or the
  // persistent "DontDestroyOnLoad". A prefix that names no scene counts as part of the name.
  // Returns what the name could mean, in scene order, Find's answer first: for a bare name every
  // object of that name (more than one: the name is ambiguous), for a path at most Find's answer.
  std::vector<GameObject*> FindCandidates(std::string_view scenePath, bool includeInactive = false) const;
  // "SCENE:PATH" for `object`, which FindCandidates takes back to it unless a sibling on the way
  // shares a name.
  static std::string QualifiedPath(const GameObject& object);
  // For an instrument's warning about a name FindCandidates found several objects for: "N objects
  // have that name (SCENE:PATH, ...); the first is taken, name one as SCENE:PATH".
  static std::string AmbiguityNote(const std::vector<GameObject*>& candidates);
  // Visits objects in scene order while `visit` returns true. An inactive object's subtree is
  // skipped unless `includeInactive`.
  void ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) const;

 private:
  void ForEachObjectIn(const std::vector<Scene*>& scenes, const std::function<bool(GameObject&)>& visit,
                       bool includeInactive) const;
  // Every object Find would take for `nameOrPath` within `scenes`, in order (`all`: not only the first).
  std::vector<GameObject*> Matches(const std::vector<Scene*>& scenes, std::string_view nameOrPath, bool includeInactive,
                                   bool all) const;
  std::vector<Scene*> AllScenes() const;
  // Whether a search may answer with `component`: not destroyed, on an object that is active (or
  // `includeInactive`) with no pending destroy on it or above it.
  static bool Visible(const Component& component, bool includeInactive);
  // The objects holding the components of type T a search may answer with, each once.
  template <class T>
  std::vector<GameObject*> Holders(bool includeInactive) const;
  // Sorts distinct objects into scene order.
  void InSceneOrder(std::vector<GameObject*>& objects) const;

  const SceneGraph& graph_;
  ComponentIndex& index_;
};

template <class T>
std::vector<GameObject*> SceneSearch::Holders(bool includeInactive) const {
  std::vector<GameObject*> holders;
  index_.ForEach<T>([&](Component& c) {
    // Components of one object are seen one after the other only by chance: InSceneOrder drops
    // any repeat.
    if (Visible(c, includeInactive)) holders.push_back(&c.GetGameObject());
  });
  if (holders.empty()) index_.RememberMissing<T>(includeInactive);
  return holders;
}

template <class T>
T* SceneSearch::FindObjectOfType(bool includeInactive) const {
  if (index_.KnownMissing<T>(includeInactive)) return nullptr;
  std::vector<GameObject*> holders = Holders<T>(includeInactive);
  if (holders.empty()) return nullptr;
  if (holders.size() > 1) InSceneOrder(holders);
  return holders.front()->GetComponent<T>();
}

template <class T>
std::vector<T*> SceneSearch::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  if (index_.KnownMissing<T>(includeInactive)) return found;
  std::vector<GameObject*> holders = Holders<T>(includeInactive);
  if (holders.size() > 1) InSceneOrder(holders);
  for (GameObject* o : holders) o->GetComponents<T>(found);
  return found;
}

}  // namespace engine
