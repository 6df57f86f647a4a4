#pragma once
// SceneLoader: builds objects from scene and prefab files.
//
// Loading is two-step: first every object and component is created and every plain field filled;
// then references (object paths) are resolved. Problems of every kind are collected with file,
// line, object path and field; when there is any, nothing of the load remains.
//
// Scene file:                                 Object:
//   objects:                                    name: Door            (required)
//     - <object>                                tag: Player           layer: Default (name or 0..31)
//                                               active: true
// Prefab instance (an object from a file):      transform: {position: [x,y,z], rotation: [x,y,z], scale: [x,y,z]}
//   prefab: prefabs/Door.yaml                   components:
//   name: Door A           (and any object key)   - Door: {Speed: 2, Target: Lobby/Bed, enabled: true}
//   overrides:                                  children:
//     Handle: {Light: {Intensity: 0.5}}           - <object>
//
// Object paths: from the scene's roots ("HUD/Panel/Next"); "." is the object that holds the field.
// Inside a prefab file, paths start at the prefab's root by its name in that file ("Door/Handle").
// A prefab that contains itself, directly or through others, is refused with the chain of files.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/content/ContentNode.h"

namespace engine {

class AssetStore;
class GameObject;
class Scene;
class SceneGraph;
class SceneSources;
class Transform;

class SceneLoader {
 public:
  // One load (a scene with its prefabs, or one prefab copy) builds at most this many objects
  // unless game.yaml's maxObjectsPerLoad says otherwise: a few prefabs that each use the next
  // several times would otherwise multiply into millions.
  static constexpr size_t kDefaultMaxObjectsPerLoad = 200000;

  SceneLoader(SceneGraph& graph, AssetStore& assets) : graph_(graph), assets_(assets) {}

  void SetMaxObjectsPerLoad(size_t count) { maxObjects_ = count; }

  // Builds the objects of a scene file into `scene`, inside the graph's open batch. Returns every
  // problem found; when any is returned the caller must abort the batch. With `sources`, records
  // where each object and component was written (the content must outlive it).
  std::vector<ContentDiagnostic> Build(const ContentNode& sceneFile, Scene& scene, SceneSources* sources = nullptr);

  // Copies a prefab asset into the running world, under `parent` or as a root of the active
  // scene. Awake and OnEnable run at once. Absent, with the problems logged, when the prefab is bad.
  GameObject* Instantiate(std::string_view prefabPath, Transform* parent = nullptr);
  // Copies an object that exists (active or not, in a scene or under an inactive template holder)
  // with its children: name, tag, layer, active flags, local poses, and every component with
  // its enabled flag and its fields' current values as their tables write them. References keep
  // their targets (a reference to the original or into it still names the original). The copy is
  // placed under `parent` with the original's local pose, or as a root of the original's scene
  // with its world pose. Awake and OnEnable run at once. Absent, with the problems logged, when a
  // field does not read back (ObjectCopy.cpp).
  GameObject* Instantiate(const GameObject& original, Transform* parent);
  // The problems instantiating the prefab would meet; builds nothing that stays and runs no hook.
  std::vector<ContentDiagnostic> CheckPrefab(std::string_view prefabPath);

 private:
  GameObject* BuildPrefabInBatch(std::string_view prefabPath, Transform* parent, std::vector<ContentDiagnostic>& problems);

  SceneGraph& graph_;
  AssetStore& assets_;
  size_t maxObjects_ = kDefaultMaxObjectsPerLoad;
};

}  // namespace engine
