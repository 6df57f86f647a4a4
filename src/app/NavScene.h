#pragma once
// NavScene: one scene loaded on its own in a headless world with navigation, for the designers'
// navigation tools (bake, path, map) and the navigation checks. Nothing runs: the scene is built
// and its creation hooks ran, no frame has passed (unless a tool runs some).

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/math/Math.h"

namespace engine {
class NavigationSystem;
class Scene;
class World;
}  // namespace engine

namespace app {

class NavScene {
 public:
  // Throws ContentError for an unknown scene or bad content. `activity` sets the preference
  // "Activity" first (the level whose mission the scene starts).
  NavScene(const std::filesystem::path& contentDir, const std::string& scene, std::optional<int> activity = {});
  ~NavScene();

  engine::World& World() { return *world_; }
  engine::NavigationSystem& Nav() { return *nav_; }
  engine::Scene& Scene() { return *scene_; }
  // "scenes/<Name>.yaml" and the baked file beside it, under the content folder.
  std::filesystem::path SceneFile() const;
  std::filesystem::path BakedFile() const;
  // The file as the content checker names it ("content/scenes/Hospital.yaml").
  std::string DisplayName(const std::filesystem::path& file) const;

 private:
  std::filesystem::path contentDir_;
  std::unique_ptr<engine::World> world_;
  engine::NavigationSystem* nav_ = nullptr;
  engine::Scene* scene_ = nullptr;
};

// `wardrounds bake SCENE`: builds the scene's navigation mesh and writes it beside the scene.
int Bake(const std::filesystem::path& contentDir, const std::string& scene, std::FILE* out);
// `wardrounds path SCENE --from --to`: the route between two feet positions on the scene's mesh.
// Returns 1 when there is no route (status invalid) or the scene does not load, else 0.
int Path(const std::filesystem::path& contentDir, const std::string& scene, engine::Vec3 from, engine::Vec3 to,
         int areaMask, std::FILE* out);
// For `check`: a missing or stale baked mesh, and path targets or player start points off the
// mesh, in every scene whose own colliders make a mesh. For content the content check passed:
// scenes are loaded in a world, with their creation hooks.
std::vector<engine::ContentDiagnostic> NavigationProblems(const std::filesystem::path& contentDir);

}  // namespace app
