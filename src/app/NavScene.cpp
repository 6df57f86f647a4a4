#include "app/NavScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "game/activities/Activity.h"
#include "game/navigation/PathTarget.h"

namespace app {

namespace {
// A point within this of the mesh, sideways, counts as on it (the mesh keeps the agent radius off walls).
constexpr float kOnMeshTolerance = 0.5f;
}  // namespace

NavScene::NavScene(const std::filesystem::path& contentDir, const std::string& scene, std::optional<int> activity)
    : contentDir_(contentDir), world_(std::make_unique<engine::World>(engine::WorldOptions(contentDir))) {
  nav_ = &world_->AddSystem<engine::NavigationSystem>(*world_);
  const engine::ProjectSettings settings = engine::ProjectSettings::Read(world_->Assets());  // the project's layer names
  settings.Apply(world_->Graph().LayerNames());
  settings.Apply(world_->Loader());
  if (activity) world_->Preferences().SetInt("Activity", *activity);
  scene_ = &world_->Scenes().LoadSceneNow(scene);
}

NavScene::~NavScene() = default;

std::filesystem::path NavScene::SceneFile() const { return world_->Assets().ScenesDirectory() / (scene_->Name() + ".yaml"); }
std::filesystem::path NavScene::BakedFile() const { return engine::NavigationSystem::BakedFile(SceneFile()); }

std::string NavScene::DisplayName(const std::filesystem::path& file) const {
  const std::filesystem::path root = contentDir_.lexically_normal();
  const std::filesystem::path parent = root.has_parent_path() ? root.parent_path() : std::filesystem::path();
  return file.lexically_normal().lexically_relative(parent.empty() ? "." : parent).generic_string();
}

int Bake(const std::filesystem::path& contentDir, const std::string& scene, std::FILE* out) {
  try {
    NavScene s(contentDir, scene);
    const engine::NavGeometry geometry = engine::NavGeometry::FromScene(s.World().Graph());
    engine::NavMesh mesh;
    if (!mesh.Build(geometry)) return 1;
    if (!mesh.Save(s.BakedFile())) {
      std::fprintf(out, "%s: cannot be written\n", s.DisplayName(s.BakedFile()).c_str());
      return 1;
    }
    std::fprintf(out, "%s: %d polygons from %zu triangles%s\n", s.DisplayName(s.BakedFile()).c_str(), mesh.PolygonCount(),
                 geometry.TriangleCount(), mesh.HasMesh() ? "" : " (nothing walkable)");
    return 0;
  } catch (const engine::ContentError& e) {
    for (const auto& d : e.Diagnostics()) std::fprintf(out, "%s\n", d.ToString().c_str());
    return 1;
  }
}

int Path(const std::filesystem::path& contentDir, const std::string& scene, engine::Vec3 from, engine::Vec3 to,
         int areaMask, std::FILE* out) {
  try {
    NavScene s(contentDir, scene);
    const engine::NavPath path = s.Nav().FindPath(from, to, areaMask);
    std::fprintf(out, "status: %s\n", engine::NavPathStatusName(path.status));
    for (const engine::Vec3& c : path.corners) std::fprintf(out, "%.2f %.2f %.2f\n", c.x, c.y, c.z);
    std::fprintf(out, "length: %.2f\n", path.Length());
    // Scripts test the exit code: no route at all is a failure, a partial one is an answer.
    return path.status == engine::NavPathStatus::Invalid ? 1 : 0;
  } catch (const engine::ContentError& e) {
    for (const auto& d : e.Diagnostics()) std::fprintf(out, "%s\n", d.ToString().c_str());
    return 1;
  }
}

namespace {

// The line of the object at `path` ("PathTargets/WardABed") in the scene file's objects, or 1.
int ObjectLine(const engine::ContentNode& scene, const std::string& path) {
  const engine::ContentNode* list = scene.IsMap() ? scene.Find("objects") : nullptr;
  int line = 1;
  size_t start = 0;
  while (list && list->IsSequence()) {
    const size_t end = path.find('/', start);
    const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const engine::ContentNode* found = nullptr;
    for (const engine::ContentNode& item : list->Items()) {
      const engine::ContentNode* n = item.IsMap() ? item.Find("name") : nullptr;
      if (n && n->IsScalar() && n->Scalar() == name) found = &item;
    }
    if (!found) break;
    line = found->Line();
    if (end == std::string::npos) break;
    start = end + 1;
    list = found->Find("children");
  }
  return line;
}

void CheckPoint(NavScene& s, const engine::ContentNode& content, const engine::GameObject& object, const char* what,
                std::vector<engine::ContentDiagnostic>& problems) {
  engine::Vec3 onMesh;
  const engine::Vec3 p = object.GetTransform().Position();
  if (s.Nav().Mesh().SamplePosition(p, kOnMeshTolerance, onMesh)) return;
  const std::string path = object.Path();
  char where[64];
  std::snprintf(where, sizeof where, " at (%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  problems.push_back({s.DisplayName(s.SceneFile()), ObjectLine(content, path),
                      std::string(what) + " '" + path + "'" + where + " is off the navigation mesh"});
}

}  // namespace

std::vector<engine::ContentDiagnostic> NavigationProblems(const std::filesystem::path& contentDir) {
  std::vector<engine::ContentDiagnostic> problems;
  std::vector<std::string> names;
  try {
    names = engine::World(engine::WorldOptions(contentDir)).Scenes().SceneNames();
  } catch (const engine::ContentError&) {
    return problems;
  }
  for (const std::string& name : names) {
    try {
      NavScene s(contentDir, name);
      const engine::NavMesh& mesh = s.Nav().Mesh();
      if (!mesh.HasMesh()) continue;
      const std::string file = s.DisplayName(s.SceneFile());
      uint64_t digest = 0;
      const std::string fix = "; run 'wardrounds bake " + name + "'";
      if (!std::filesystem::exists(s.BakedFile())) {
        problems.push_back({file, 1, "no baked navigation mesh (" + s.DisplayName(s.BakedFile()) + ")" + fix});
      } else if (!engine::NavMesh::ReadDigest(s.BakedFile(), digest) || digest != mesh.Digest()) {
        problems.push_back({file, 1, "the baked navigation mesh " + s.DisplayName(s.BakedFile()) + " is out of date" + fix});
      }
      const engine::ContentDocument document = s.World().Assets().ReadContentFile(s.SceneFile(), file);
      const engine::ContentNode& content = document.Root();
      for (const game::PathTarget* t : s.World().Graph().FindObjectsOfType<game::PathTarget>(true)) {
        CheckPoint(s, content, t->GetGameObject(), "path target", problems);
      }
      for (const game::Activity* a : s.World().Graph().FindObjectsOfType<game::Activity>(true)) {
        if (const engine::Transform* start = a->PlayerInitPosition.Get()) {
          CheckPoint(s, content, start->GetGameObject(), "player start point", problems);
        }
      }
    } catch (const engine::ContentError&) {
      continue;  // reported by the content check
    }
  }
  return problems;
}

}  // namespace app
