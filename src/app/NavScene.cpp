/*
 * Loads scenes into headless worlds to bake their navigation meshes, find routes and check the
 * baked files. NavScene wraps one world holding one started scene; Settle has to run before its
 * mesh is read, because loads the scene started may still be under way. Survey is the shared
 * engine of Bake and NavigationProblems: it replays every start of every scene in a fresh world
 * and gathers one Sighting for each non-empty geometry that settles. Bake turns the distinct
 * sightings of a scene into the tile sets of one file, while NavigationProblems compares them with
 * that file and tests points against the mesh. Path needs a single default start and skips the
 * survey.
 */
#include "app/NavScene.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <set>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavBake.h"
#include "engine/nav/NavGeometry.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "game/activities/Activity.h"
#include "game/activities/ActivityManager.h"
#include "game/flow/EnvironmentSceneLoadManager.h"
#include "game/navigation/PathTarget.h"
#include "game/progress/PrefKeys.h"

namespace app {

namespace {
// A point within this of the mesh, sideways, counts as on it (the mesh keeps the agent radius off walls).
constexpr float kOnMeshTolerance = 0.5f;
}  // namespace

// Tests whether each value is set, not whether it is zero, so level 0 still reads "level 0". With
// only the environment set the separator is left out, as in "environment 1". Survey relies on the
// empty result to recognise the default start.
std::string NavStart::Describe() const {
  std::string text;
  if (level) text = "level " + std::to_string(*level);
  if (environment) text += (text.empty() ? "" : ", ") + std::string("environment ") + std::to_string(*environment);
  return text;
}

// The order of the body matters: the navigation system, layer names, loader settings and
// preferences must be in place before the scene loads, because creation hooks run during the load
// and can read them. nav_ and scene_ point into world_, which owns both, so they are valid only as
// long as it is.
NavScene::NavScene(const std::filesystem::path& contentDir, const std::string& scene, NavStart start,
                   engine::NavigationSystem::Builds builds)
    : contentDir_(contentDir), world_(std::make_unique<engine::World>(engine::WorldOptions(contentDir))) {
  nav_ = &world_->AddSystem<engine::NavigationSystem>(*world_);
  nav_->SetBuilds(builds);
  const engine::ProjectSettings settings = engine::ProjectSettings::Read(world_->Assets());  // the project's layer names
  settings.Apply(world_->Graph().LayerNames());
  settings.Apply(world_->Loader());
  if (start.level) world_->Preferences().SetInt(std::string(game::PrefKeys::Activity.name), *start.level);
  if (start.environment) world_->Preferences().SetInt(std::string(game::PrefKeys::EnvironmentIndex.name), *start.environment);
  // Added before the first load so that load is recorded too. Settle compares this frame number
  // with the current one to see whether a scene has just come in.
  world_->Scenes().AddLoadedListener([this](engine::Scene&, engine::LoadMode) { lastLoadFrame_ = world_->GetTime().FrameCount(); });
  scene_ = &world_->Scenes().LoadSceneNow(scene);
}

// Defined here because the header only forward-declares World, and unique_ptr needs the complete
// type to delete it.
NavScene::~NavScene() = default;

// Runs at least one frame, then goes on while loads are pending or one finished in the frame just
// run; a scene that has just arrived thus gets a further frame, in which it may start loads of its
// own. The frame cap ends the wait even if loads never finish, without an error.
void NavScene::Settle() {
  int frames = 0;
  do {
    world_->Frame(engine::World::kHeadlessFrame);
    ++frames;
  } while ((world_->Scenes().HasPendingLoads() || lastLoadFrame_ == world_->GetTime().FrameCount()) &&
           frames < kMaxSettleFrames);
  // Called for its effect, the result being dropped: asking for the mesh settles the navigation,
  // which is when the callback Survey registers gets its sightings.
  nav_->Mesh();
}

std::filesystem::path NavScene::SceneFileOf(const engine::Scene& scene) const {
  return world_->Assets().ScenesDirectory() / (scene.Name() + ".yaml");
}
std::filesystem::path NavScene::BakedFile() const { return engine::NavigationSystem::BakedFile(SceneFile()); }

std::string NavScene::DisplayName(const std::filesystem::path& file) const {
  // Names are made relative to the folder that holds the content folder, so its own name stays in
  // front: with root /data/content, /data/content/scenes/Hospital.yaml becomes
  // content/scenes/Hospital.yaml. A bare "content" has no parent, and "." stands in for it.
  const std::filesystem::path root = contentDir_.lexically_normal();
  const std::filesystem::path parent = root.has_parent_path() ? root.parent_path() : std::filesystem::path();
  return file.lexically_normal().lexically_relative(parent.empty() ? "." : parent).generic_string();
}

// Pairs every level with every environment. Unset stands for the default in both lists, so default
// values are left out to avoid playing the same start twice. If both defaults are 0, levels 0, 1,
// 2 and two environments give lists of three and two entries, hence six starts including the plain
// one.
std::vector<NavStart> StartsOf(NavScene& loaded) {
  std::set<int> levels;
  for (const game::ActivityManager* m : loaded.World().Graph().FindObjectsOfType<game::ActivityManager>(true)) {
    for (const game::ActivityData& entry : m->Activity) levels.insert(entry.LevelIndex);
  }
  // Environments are counted, not collected: a loader names them by position, so the longest list
  // decides how many indices are tried.
  size_t environments = 0;
  for (const game::EnvironmentSceneLoadManager* m :
       loaded.World().Graph().FindObjectsOfType<game::EnvironmentSceneLoadManager>(true)) {
    environments = std::max(environments, m->sceneName.size());
  }
  // The plain start is put in first by hand and the loop below skips the unset pair, so it occurs
  // once and leads the list. Bake depends on this to see a scene's default geometry before its
  // variants.
  std::vector<NavStart> starts{NavStart{}};
  const int defaultLevel = game::PrefKeys::Activity.defaultValue;
  const int defaultEnvironment = game::PrefKeys::EnvironmentIndex.defaultValue;
  std::vector<std::optional<int>> envs{std::nullopt};
  for (int e = 0; e < static_cast<int>(environments); ++e) {
    if (e != defaultEnvironment) envs.push_back(e);
  }
  std::vector<std::optional<int>> lvls{std::nullopt};
  for (const int l : levels) {
    if (l != defaultLevel) lvls.push_back(l);
  }
  for (const auto& l : lvls) {
    for (const auto& e : envs) {
      if (l || e) starts.push_back({l, e});
    }
  }
  return starts;
}

namespace {

// One scene's navigation as it was settled in one start of some scene.
struct Sighting {
  std::string scene;
  std::filesystem::path sceneFile;
  engine::NavGeometry geometry;
  // Stands for the geometry in comparisons: sightings of a scene with equal digests count as the
  // same and share one tile set.
  uint64_t digest = 0;
  bool baked = false;
  std::string problem;
  std::string start;  // the start's description, with the scene that started
  int polygons = 0;   // of its part of the mesh once settled (built, where it was not baked)
};

// Every start of every scene: a sighting of each scene with static colliders whose navigation
// settled, and `visit` called on each start once settled.
template <class Visit>
std::vector<Sighting> Survey(const std::filesystem::path& contentDir, engine::NavigationSystem::Builds builds,
                             Visit&& visit) {
  std::vector<Sighting> seen;
  // Declared outside the try block because the world that lists the names is a temporary, gone at
  // the end of that statement. If the content cannot be read there, the survey is simply empty.
  std::vector<std::string> names;
  try {
    names = engine::World(engine::WorldOptions(contentDir)).Scenes().SceneNames();
  } catch (const engine::ContentError&) {
    return seen;
  }
  for (const std::string& name : names) {
    // Found with a throwaway world that has run no frames; it is destroyed before the starts are
    // played. Each start then gets its own world, since preferences must be set before loading and
    // no state may carry over from one start to the next.
    std::vector<NavStart> starts;
    try {
      NavScene first(contentDir, name, {}, builds);
      starts = StartsOf(first);
    } catch (const engine::ContentError&) {
      continue;  // reported by the content check
    }
    for (const NavStart& start : starts) {
      try {
        NavScene s(contentDir, name, start, builds);
        const std::string how = start.Describe().empty() ? name : name + " at " + start.Describe();
        // Holds indices into seen, not pointers, because seen can reallocate as sightings are
        // added.
        std::vector<std::pair<size_t, int>> mine;  // this start's sightings, by scene id
        // Must be registered before Settle, or the sightings of this start would be missed. One
        // start can yield several, one for each scene it loads that has geometry.
        s.Nav().OnSettled([&](const engine::NavigationSystem::Settled& settled) {
          if (settled.geometry.Empty()) return;
          mine.emplace_back(seen.size(), settled.scene.Id());
          seen.push_back({settled.scene.Name(), s.SceneFileOf(settled.scene), settled.geometry, settled.digest,
                          settled.baked, settled.problem, how});
        });
        s.Settle();
        // Polygon counts are read only after settling, when the mesh is there. A scene that is no
        // longer loaded by then keeps a count of 0.
        for (const auto& [index, id] : mine) {
          for (const engine::Scene* loaded : s.World().Graph().LoadedScenes()) {
            if (loaded->Id() == id) seen[index].polygons = s.Nav().PolygonsOf(*loaded);
          }
        }
        visit(s);
      } catch (const engine::ContentError&) {
        continue;
      }
    }
  }
  return seen;
}

std::string Plural(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

// Loads the named scene once just to validate it and to get its own name for the filter. The
// survey still covers every scene, because another scene may load this one with other colliders. A
// scene that fails to build or write sets the exit code to 1, but the remaining ones are still
// baked.
int Bake(const std::filesystem::path& contentDir, const std::string& scene, std::FILE* out) {
  std::string only;
  if (!scene.empty()) {
    try {
      NavScene named(contentDir, scene, {}, engine::NavigationSystem::Builds::Never);
      only = named.Scene().Name();
    } catch (const engine::ContentError& e) {
      for (const auto& d : e.Diagnostics()) std::fprintf(out, "%s\n", d.ToString().c_str());
      return 1;
    }
  }
  // Nothing is built during the survey, as only the geometries are needed here and the tiles are
  // made below. The variants hold pointers into this vector, so it must stay unchanged while they
  // are in use.
  const std::vector<Sighting> seen =
      Survey(contentDir, engine::NavigationSystem::Builds::Never, [&](NavScene&) {});
  // Each scene's distinct geometries, in the order they were first seen (its own start first).
  std::map<std::string, std::vector<const Sighting*>> variants;
  // The map sorts by name; this keeps the order in which scenes were first seen, for baking and
  // output.
  std::vector<std::string> order;
  for (const Sighting& s : seen) {
    if (!only.empty() && s.scene != only) continue;
    auto& list = variants[s.scene];
    if (list.empty()) order.push_back(s.scene);
    // A start that leaves the colliders as they were adds nothing: three starts with digests A, B,
    // A give two variants.
    if (std::none_of(list.begin(), list.end(), [&](const Sighting* v) { return v->digest == s.digest; })) list.push_back(&s);
  }
  const std::filesystem::path root = contentDir.lexically_normal();
  const std::filesystem::path parent = root.has_parent_path() ? root.parent_path() : std::filesystem::path();
  auto display = [&](const std::filesystem::path& file) {
    return file.lexically_normal().lexically_relative(parent.empty() ? "." : parent).generic_string();
  };
  // A named scene without a sighting had no geometry in any start, which is a success with nothing
  // written.
  if (!only.empty() && variants.empty()) {
    std::fprintf(out, "%s: no static colliders; nothing to bake\n",
                 display(engine::World(engine::WorldOptions(contentDir)).Assets().ScenesDirectory() / (only + ".yaml")).c_str());
    return 0;
  }
  int code = 0;
  for (const std::string& name : order) {
    const auto& list = variants[name];
    engine::NavBake bake;
    // Declared after bake so that it is destroyed first: futures from std::async wait for their
    // threads on destruction, so no thread can outlive the bake it writes to, even when an
    // exception leaves the loop early.
    std::vector<std::future<std::pair<bool, std::string>>> builds;
    // Sized before the threads start, so each writes to its own slot and the vector never moves
    // under them. For the same reason bake.shape is shared by all the builds.
    bake.variants.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      builds.push_back(std::async(std::launch::async, [&, i] {
        std::string error;
        const bool ok = engine::BuildNavTiles(list[i]->geometry, bake.shape, bake.variants[i], error);
        return std::make_pair(ok, error);
      }));
    }
    bool ok = true;
    // Every result is collected even after a failure, so each failing variant gets its message
    // printed.
    for (auto& b : builds) {
      const auto [built, error] = b.get();
      if (!built) std::fprintf(out, "%s: %s\n", display(list.front()->sceneFile).c_str(), error.c_str());
      ok = ok && built;
    }
    const std::filesystem::path file = engine::NavigationSystem::BakedFile(list.front()->sceneFile);
    std::string error;
    // One failed variant is enough to skip the write, so a file never holds just part of a scene's
    // variants.
    if (!ok || !bake.Write(file, error)) {
      if (ok) std::fprintf(out, "%s: cannot be written\n", display(file).c_str());
      code = 1;
      continue;
    }
    // Totals run over all variants: two variants of 500 triangles each are reported as 1000. Zero
    // polygons is no failure; the file is written and the line says nothing is walkable.
    size_t tiles = 0, triangles = 0;
    int polygons = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      tiles += bake.variants[i].tiles.size();
      polygons += bake.variants[i].PolygonCount();
      triangles += list[i]->geometry.TriangleCount();
    }
    std::string starts;
    if (list.size() > 1) {
      starts = " (as ";
      for (size_t i = 0; i < list.size(); ++i) starts += (i ? "; " : "") + list[i]->start;
      starts += ")";
    }
    std::fprintf(out, "%s: %s, %s, %d polygons from %zu triangles%s%s\n", display(file).c_str(),
                 Plural(list.size(), "tile set", "tile sets").c_str(), Plural(tiles, "tile", "tiles").c_str(), polygons,
                 triangles, polygons == 0 ? " (nothing walkable)" : "", starts.c_str());
  }
  return code;
}

int Path(const std::filesystem::path& contentDir, const std::string& scene, engine::Vec3 from, engine::Vec3 to,
         int areaMask, std::FILE* out) {
  try {
    NavScene s(contentDir, scene);
    // Without this the route would be sought before the environment the scene loads is in.
    s.Settle();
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

// Adds a problem only when no mesh lies within tolerance of the object. The file named is that of
// the object's own scene, which may be one loaded alongside the scene that started, and it is read
// only once there is a line to look up.
void CheckPoint(NavScene& s, const engine::GameObject& object, const char* what,
                std::vector<engine::ContentDiagnostic>& problems) {
  engine::Vec3 onMesh;
  const engine::Vec3 p = object.GetTransform().Position();
  if (s.Nav().Mesh().SamplePosition(p, kOnMeshTolerance, onMesh)) return;
  const std::string path = object.Path();
  char where[64];
  std::snprintf(where, sizeof where, " at (%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  const std::filesystem::path sceneFile = s.SceneFileOf(object.GetScene());
  const std::string file = s.DisplayName(sceneFile);
  const engine::ContentDocument document = s.World().Assets().ReadContentFile(sceneFile, file);
  problems.push_back({file, ObjectLine(document.Root(), path), std::string(what) + " '" + path + "'" + where +
                                                                 " is off the navigation mesh"});
}

}  // namespace

std::vector<engine::ContentDiagnostic> NavigationProblems(const std::filesystem::path& contentDir) {
  std::vector<engine::ContentDiagnostic> points;
  // The same point is usually off the mesh in several starts; identical messages are kept once, in
  // the order first found.
  std::set<std::string> reported;
  auto add = [&](engine::ContentDiagnostic d) {
    if (reported.insert(d.ToString()).second) points.push_back(std::move(d));
  };
  const std::vector<Sighting> seen = Survey(contentDir, engine::NavigationSystem::Builds::Awaited, [&](NavScene& s) {
    // Without a mesh every point would be reported as off it.
    if (!s.Nav().Mesh().HasMesh()) return;
    std::vector<engine::ContentDiagnostic> found;
    for (const game::PathTarget* t : s.World().Graph().FindObjectsOfType<game::PathTarget>(true)) {
      CheckPoint(s, t->GetGameObject(), "path target", found);
    }
    for (const game::Activity* a : s.World().Graph().FindObjectsOfType<game::Activity>(true)) {
      // The reference may be unset, and such an activity has no start point to check.
      if (const engine::Transform* start = a->PlayerInitPosition.Get()) {
        CheckPoint(s, start->GetGameObject(), "player start point", found);
      }
    }
    for (auto& d : found) add(std::move(d));
  });

  std::vector<engine::ContentDiagnostic> problems;
  const std::filesystem::path root = contentDir.lexically_normal();
  const std::filesystem::path parent = root.has_parent_path() ? root.parent_path() : std::filesystem::path();
  auto display = [&](const std::filesystem::path& file) {
    return file.lexically_normal().lexically_relative(parent.empty() ? "." : parent).generic_string();
  };
  // Limits the report to one mesh problem per scene. The insertion comes last in the condition
  // below, so sightings that need no report do not use up the scene's turn and a later outdated
  // variant is still found.
  std::set<std::string> stale;
  for (const Sighting& s : seen) {
    const std::filesystem::path bakedFile = engine::NavigationSystem::BakedFile(s.sceneFile);
    // Colliders that make nothing walkable need no baked file (but one made for them must be current).
    if (s.baked || (s.polygons == 0 && !std::filesystem::exists(bakedFile)) || !stale.insert(s.scene).second) continue;
    const std::string file = display(s.sceneFile);
    const std::string fix = "; run 'wardrounds bake " + s.scene + "'";
    // Three cases: no file, a file with some other problem, whose text is passed on, and a file
    // baked from other colliders. The last is recognised by the wording of the navigation system's
    // message, so the two texts must change together.
    if (!std::filesystem::exists(bakedFile)) {
      problems.push_back({file, 1, "no baked navigation mesh (" + display(bakedFile) + ")" + fix});
    } else if (s.problem.find("was baked from other colliders") == std::string::npos) {
      problems.push_back({file, 1, s.problem + fix});
    } else {
      // The start is named only when it is not the scene's own default one, as in "Ward at level
      // 3", or when another scene loaded it; otherwise the reader could not tell which colliders
      // differ.
      const std::string as = s.start == s.scene ? "" : " (as it is when " + s.start + " starts)";
      problems.push_back({file, 1, "the baked navigation mesh " + display(bakedFile) + " is out of date" + fix + as});
    }
  }
  // Mesh problems come first, ahead of the points.
  problems.insert(problems.end(), points.begin(), points.end());
  return problems;
}

}  // namespace app
