/*
 * Reads game.yaml into a checked settings value and hands its parts to the layer table and the
 * loader. Read goes through all the keys before it throws, so a designer sees every problem at
 * once, and a value that is returned has a firstScene. Whether that scene exists is not checked
 * here; CheckContent does that.
 */
#include "engine/scene/ProjectSettings.h"

#include "engine/core/Layers.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

ProjectSettings ProjectSettings::Read(const AssetStore& assets) {
  const ContentDocument file = assets.ReadContentFile(assets.ContentRoot() / "game.yaml", "game.yaml");
  const ContentNode& root = file.Root();
  std::vector<ContentDiagnostic> problems;
  ProjectSettings settings;
  if (!root.IsMap()) throw ContentError({root.Problem("expected a map with firstScene and layers")});
  for (const auto& [key, value] : root.Entries()) {
    if (key == "firstScene") {
      if (value.IsScalar() && !value.Scalar().empty()) {
        settings.firstScene = value.Scalar();
      } else {
        problems.push_back(value.Problem("firstScene: expected a scene name"));
      }
    } else if (key == "layers") {
      if (!value.IsMap()) {
        problems.push_back(value.Problem("layers: expected {number: name}"));
        continue;
      }
      for (const auto& [number, name] : value.Entries()) {
        // Map keys are plain text, so the key is wrapped in a scalar node to get the same integer
        // parsing as other values. Key 8 with name Player gives layers[8] = "Player", while 7 or
        // 32 is reported at the position of its name.
        const ContentNode numberNode = ContentNode::MakeScalar(number, false, name.Position());
        const auto layer = numberNode.AsInt();
        if (!layer || *layer < 8 || *layer > 31) {
          problems.push_back(name.Problem("layers: '" + std::string(number) + "' is not a project layer number (8..31)"));
        } else if (!name.IsScalar() || name.Scalar().empty()) {
          problems.push_back(name.Problem("layers: expected a name for layer " + std::string(number)));
        } else {
          settings.layers[static_cast<int>(*layer)] = name.Scalar();
        }
      }
    } else if (key == "maxObjectsPerLoad") {
      const auto count = value.AsInt();
      if (count && *count >= 1) {
        settings.maxObjectsPerLoad = static_cast<size_t>(*count);
      } else {
        problems.push_back(value.Problem("maxObjectsPerLoad: expected a whole number of at least 1"));
      }
    } else {
      problems.push_back(value.Problem("unknown key '" + std::string(key) + "' (expected firstScene, layers, maxObjectsPerLoad)"));
    }
  }
  // Reported only when nothing else is wrong: a firstScene of the wrong kind also leaves the field
  // empty, and it already has its own message.
  if (settings.firstScene.empty() && problems.empty()) problems.push_back(root.Problem("firstScene is missing"));
  if (!problems.empty()) throw ContentError(std::move(problems));
  return settings;
}

void ProjectSettings::Apply(Layers& names) const {
  for (const auto& [layer, name] : layers) names.Define(layer, name);
}

void ProjectSettings::Apply(SceneLoader& loader) const { loader.SetMaxObjectsPerLoad(maxObjectsPerLoad); }

}  // namespace engine
