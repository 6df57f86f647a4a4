#pragma once
// NavScene: one scene loaded in a headless world with navigation, as the game starts it, for the
// designers' navigation tools (bake, path, map) and the navigation checks. The scene is built and
// its creation hooks ran; no frame has passed until Settle (or a tool) runs some.
//
// A scene can start in several ways (NavStart): at each level its activity managers list, with
// each environment its environment loaders name. Each way can switch colliders on and load other
// scenes, and so give a scene other geometry: `bake` bakes every way of every shipped scene, and
// `check` reports a baked file that misses any of them.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/math/Math.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace app {

// The preferences a scene starts with: the level ("Activity") and the environment
// ("EnironmentIndex"); unset ones keep their defaults.
struct NavStart {
  std::optional<int> level;
  std::optional<int> environment;
  // "" for the defaults, else "level 3", "level 3, environment 1".
  std::string Describe() const;
};

class NavScene {
 public:
  // At most this many frames for the loads a scene starts.
  static constexpr int kMaxSettleFrames = 600;

  // Throws ContentError for an unknown scene or bad content.
  NavScene(const std::filesystem::path& contentDir, const std::string& scene, NavStart start = {},
           engine::NavigationSystem::Builds builds = engine::NavigationSystem::Builds::Awaited);
  ~NavScene();

  engine::World& World() { return *world_; }
  engine::NavigationSystem& Nav() { return *nav_; }
  engine::Scene& Scene() { return *scene_; }
  // Runs frames until the loads the scene started (its environment) are in, and settles the
  // navigation of every loaded scene.
  void Settle();
  // "scenes/<Name>.yaml" and the baked file beside it, under the content folder.
  std::filesystem::path SceneFile() const { return SceneFileOf(*scene_); }
  std::filesystem::path SceneFileOf(const engine::Scene& scene) const;
  std::filesystem::path BakedFile() const;
  // The file as the content checker names it ("content/scenes/Hospital.yaml").
  std::string DisplayName(const std::filesystem::path& file) const;

 private:
  std::filesystem::path contentDir_;
  std::unique_ptr<engine::World> world_;
  engine::NavigationSystem* nav_ = nullptr;
  engine::Scene* scene_ = nullptr;
  int64_t lastLoadFrame_ = -1;
};

// The ways a loaded scene starts: the defaults first, then each other level of its activity
// managers and environment of its environment loaders.
std::vector<NavStart> StartsOf(NavScene& loaded);

// `wardrounds bake [SCENE]`: bakes the navigation of SCENE (empty: of every scene with static
// colliders) as every scene starts, and writes it beside the scene (scenes/SCENE.navmesh).
int Bake(const std::filesystem::path& contentDir, const std::string& scene, std::FILE* out);
// `wardrounds path SCENE --from --to`: the route between two feet positions on the mesh of the
// scene as it starts (with the environment it loads). Returns 1 when there is no route (status
// invalid) or the scene does not load, else 0.
int Path(const std::filesystem::path& contentDir, const std::string& scene, engine::Vec3 from, engine::Vec3 to,
         int areaMask, std::FILE* out);
// For `check`: a missing, damaged or stale baked mesh, and path targets or player start points
// off the mesh, as every scene starts. For content the content check passed: scenes are loaded
// in a world, with their creation hooks, and run until their environment is in.
std::vector<engine::ContentDiagnostic> NavigationProblems(const std::filesystem::path& contentDir);

}  // namespace app
