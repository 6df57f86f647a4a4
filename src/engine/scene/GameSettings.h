#pragma once
// GameSettings: the project-wide settings in <content>/game.yaml.
//
//   firstScene: Splash        # the scene `wardrounds play` starts with
//   layers:                   # project layer names (8..31); 0..7 are the engine's
//     8: Player

#include <map>
#include <string>

namespace engine {

class AssetStore;
class Layers;

struct GameSettings {
  std::string firstScene;
  std::map<int, std::string> layers;

  // Throws ContentError naming game.yaml and the line.
  static GameSettings Read(const AssetStore& assets);
  // Names the project layers in `layers` (a SceneGraph's).
  void Apply(Layers& layers) const;
};

}  // namespace engine
