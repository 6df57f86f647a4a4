#pragma once
// ProjectSettings: the project-wide settings in <content>/game.yaml.
//
//   firstScene: Splash        # the scene `wardrounds play` starts with
//   layers:                   # project layer names (8..31); 0..7 are the engine's
//     8: Player
//   maxObjectsPerLoad: 200000 # the most objects one scene load or prefab copy may build

#include <cstddef>
#include <map>
#include <string>

#include "engine/scene/SceneLoader.h"

namespace engine {

class AssetStore;
class Layers;

struct ProjectSettings {
  std::string firstScene;
  std::map<int, std::string> layers;
  size_t maxObjectsPerLoad = SceneLoader::kDefaultMaxObjectsPerLoad;

  // Throws ContentError naming game.yaml and the line.
  static ProjectSettings Read(const AssetStore& assets);
  // Names the project layers in `layers` (a SceneGraph's).
  void Apply(Layers& layers) const;
  // Sets the loader's limits.
  void Apply(SceneLoader& loader) const;
};

}  // namespace engine
