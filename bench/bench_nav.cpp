// Navigation on the shipped Hospital scene: path queries between walkable points, 100 crowd
// agents following a moving target, and NPCs (AIController, CharacterController, animator, rigid
// body) following a walking player, both in full frames (the standard systems, as the game runs);
// and the first frames of a level, whose navigation comes from the baked tiles of Gameplay and
// its Hospital, against the splash scene's first frame. Run from the source folder (the shipped
// content is read from ./content).
// The NPC case runs at 100 and 300 NPCs: its cost per NPC (us_per_npc) should not grow with their
// number. The longer it runs the more the crowd gathers round the player, so compare runs of the
// same length (--benchmark_min_time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <random>
#include <vector>

#include "BenchContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Transform.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/core/Time.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/systems/StandardSystems.h"

namespace {

using engine::Vec3;

// Polygon centres of the mesh: points every route can start or end at.
std::vector<Vec3> WalkablePoints(const engine::NavMesh& mesh) {
  // Each point is the plain average of a polygon's vertices, which lies inside it when the polygon
  // is convex. Corners (0,0,0), (2,0,0), (2,0,2) and (0,0,2) sum to (4,0,4), and dividing by 4
  // gives (1,0,1).
  std::vector<Vec3> points;
  for (const auto& poly : mesh.Polygons()) {
    Vec3 sum(0.0f);
    for (const Vec3& v : poly) sum += v;
    points.push_back(sum / static_cast<float>(poly.size()));
  }
  return points;
}

void BM_PathQueryHospital(benchmark::State& state) {
  engine::World world(engine::WorldOptions("content"));
  engine::AddStandardSystems(world);
  engine::ProjectSettings::Read(world.Assets()).Apply(world.Graph().LayerNames());
  world.Scenes().LoadSceneNow("Hospital");
  engine::NavigationSystem& nav = *engine::NavigationSystem::Of(world);
  const std::vector<Vec3> points = WalkablePoints(nav.Mesh());
  std::mt19937 rng(3);
  std::uniform_int_distribution<size_t> pick(0, points.size() - 1);
  std::vector<std::pair<Vec3, Vec3>> pairs;
  for (int i = 0; i < 1024; ++i) pairs.emplace_back(points[pick(rng)], points[pick(rng)]);

  std::vector<double> micros;
  micros.reserve(1 << 20);
  size_t i = 0, corners = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    const auto start = std::chrono::steady_clock::now();
    const engine::NavPath path = nav.FindPath(from, to);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    corners += path.corners.size();
  }
  benchmark::DoNotOptimize(corners);
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.SetLabel(std::to_string(nav.Mesh().PolygonCount()) + " polygons; goal p50 <= 20 us, p99 <= 100 us");
}
BENCHMARK(BM_PathQueryHospital);

// 100 agents spread over reception follow a target walking up and down the corridor; each
// physics step, as an NPC controller does, every agent's destination is set to the target.
class Follower : public engine::Component {
 public:
  // FixedUpdate reads this without a null check, so it has to be set before the first physics
  // step. The benchmark sets it in the same statement that adds the component.
  engine::Transform* target = nullptr;
  void FixedUpdate() override {
    // The agent is looked up again on every step, so the lookup is part of the measured frame. An
    // object without an agent is left alone.
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->SetDestination(target->Position());
  }
};

void BM_CrowdFollowingInFullFrames(benchmark::State& state) {
  engine::World world(engine::WorldOptions("content"));
  engine::AddStandardSystems(world);
  engine::ProjectSettings::Read(world.Assets()).Apply(world.Graph().LayerNames());
  engine::Scene& scene = world.Scenes().LoadSceneNow("Hospital");
  engine::GameObject& target = world.Graph().CreateObject("Target", scene);
  target.GetTransform().SetPosition({0, 0, -5});
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> x(-9, 9), z(-19, -11);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject& npc = world.Graph().CreateObject("Npc", scene);
    npc.GetTransform().SetPosition({x(rng), 0, z(rng)});
    npc.AddComponent<engine::NavMeshAgent>()->stoppingDistance = 2.0f;
    npc.AddComponent<Follower>()->target = &target.GetTransform();
  }
  world.RunFrames(2);

  int64_t frames = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const float z = -5.0f + 20.0f * std::sin(static_cast<float>(frames) * engine::World::kHeadlessFrame * 0.3f);
    target.GetTransform().SetPosition({0, 0, z});
    const auto start = std::chrono::steady_clock::now();
    world.Frame(engine::World::kHeadlessFrame);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  state.counters["x_real_time"] = static_cast<double>(frames) * engine::World::kHeadlessFrame / seconds;
  state.SetLabel(std::to_string(count) + " agents at 60 frames/s; goal >= 20x real time");
}
BENCHMARK(BM_CrowdFollowingInFullFrames)->Arg(100)->Unit(benchmark::kMicrosecond);

// The shipped Hospital (scene, baked mesh, the doctor's assets) in a throw-away content folder,
// with 100 walking NPCs in reception rows (clear of the desk) that follow "Player".
std::string Npc(int index, float x, float z) {
  // The text is one entry of the scene's objects list, so its two-space indent must match the
  // entries around it and it must end with a newline for the next one to follow. The NavMeshAgent
  // sits on a child object, not on the NPC itself.
  std::ostringstream s;
  s << "  - name: Npc" << index << "\n    layer: NPC\n    transform: {position: [" << x << ", 0, " << z << "]}\n"
    << "    components:\n"
    << "      - Animator: {controller: characters/Doctor/DoctorAnimator.yaml}\n"
    << "      - Rigidbody: {mass: 60, constraints: FreezeRotation}\n"
    << "      - CapsuleCollider: {radius: 0.35, height: 1.7, center: [0, 0.85, 0]}\n"
    << "      - CharacterController: {m_Grounder: characters/Doctor/DoctorGrounder.yaml, GroundMask: [Default],\n"
    << "                              ForwardMask: [Default], ForwarCastHeight: 0.5, ForwarCastDistance: 0.6}\n"
    << "      - AIController: {target: Player}\n"
    << "    children:\n"
    << "      - {name: Agent, components: [NavMeshAgent: {speed: 0.6, acceleration: 8, radius: 0.35}]}\n";
  return s.str();
}

// Where NPCs stand at the start, each on a spot of its own: 100 in reception rows (clear of the
// desk), then rows in the wards and the treatment room (clear of beds and table). An NPC started
// inside another is pushed out by physics for seconds, which is no cost of a crowd.
std::vector<std::pair<float, float>> NpcSpots() {
  std::vector<std::pair<float, float>> spots;
  const float rows[] = {-19.3f, -18.6f, -17.9f, -17.2f, -14.8f, -14.1f, -13.4f, -12.7f, -12.0f, -11.3f};
  for (int i = 0; i < 100; ++i) spots.emplace_back(-8.1f + 1.8f * static_cast<float>(i % 10), rows[i / 10]);
  struct Room {
    float x0, x1, z0, z1;
  };
  const Room rooms[] = {{-8.8f, -3.0f, -5.3f, 3.3f}, {-8.8f, -3.0f, 6.7f, 15.3f}, {2.8f, 7.6f, 0.7f, 9.3f}};
  for (const Room& r : rooms) {
    for (float z = r.z0; z <= r.z1; z += 0.9f) {
      for (float x = r.x0; x <= r.x1; x += 0.9f) spots.emplace_back(x, z);
    }
  }
  return spots;
}

void WriteHospitalWithNpcs(const bench_support::Content& content, int count) {
  const std::filesystem::path shipped = "content";
  std::filesystem::create_directories(content.root / "assets/characters/Doctor");
  for (const char* name : {"DoctorAnimator.yaml", "DoctorGrounder.yaml"}) {
    std::filesystem::copy_file(shipped / "assets/characters/Doctor" / name, content.root / "assets/characters/Doctor" / name);
  }
  std::filesystem::copy_file(shipped / "scenes/Hospital.navmesh", content.root / "scenes/Hospital.navmesh");
  std::filesystem::copy_file(shipped / "game.yaml", content.root / "game.yaml");
  std::ostringstream scene;
  scene << std::ifstream(shipped / "scenes/Hospital.yaml").rdbuf();  // its objects list comes last
  scene << "  - name: Player\n    transform: {position: [0, 0, -5]}\n";
  const std::vector<std::pair<float, float>> spots = NpcSpots();
  for (int i = 0; i < count; ++i) {
    const auto [x, z] = spots[static_cast<size_t>(i) % spots.size()];
    scene << Npc(i, x, z);
  }
  content.WriteScene("Hospital", scene.str());
}

void BM_NpcsFollowingThePlayerInFullFrames(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench_support::Content content;
  WriteHospitalWithNpcs(content, count);
  engine::World world(engine::WorldOptions{content.root});
  engine::AddStandardSystems(world);
  engine::ProjectSettings::Read(world.Assets()).Apply(world.Graph().LayerNames());
  world.Scenes().LoadSceneNow("Hospital");
  engine::Transform& player = world.Graph().Find("Player")->GetTransform();
  world.RunFrames(2);

  int64_t frames = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const float z = -5.0f + 20.0f * std::sin(static_cast<float>(frames) * engine::World::kHeadlessFrame * 0.3f);
    player.SetPosition({0, 0, z});
    const auto start = std::chrono::steady_clock::now();
    world.Frame(engine::World::kHeadlessFrame);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  state.counters["x_real_time"] = static_cast<double>(frames) * engine::World::kHeadlessFrame / seconds;
  state.counters["us_per_npc"] = seconds * 1e6 / static_cast<double>(frames) / count;
  state.SetLabel(std::to_string(count) + " NPCs at 60 frames/s; goal >= 20x real time, us_per_npc flat from 100 to 300");
}
BENCHMARK(BM_NpcsFollowingThePlayerInFullFrames)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// A fresh World as the game makes it: the standard systems and the project's settings.
std::unique_ptr<engine::World> GameWorld() {
  auto world = std::make_unique<engine::World>(engine::WorldOptions("content"));
  engine::AddStandardSystems(*world);
  const engine::ProjectSettings settings = engine::ProjectSettings::Read(world->Assets());
  settings.Apply(world->Graph().LayerNames());
  settings.Apply(world->Loader());
  return world;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The scene loads of a game in one World (its caches warm, as after the first level): per
// iteration, the splash scene's load and first frame; then Gameplay's load and first frame, and the
// two frames of the Hospital coming in: the frame whose end loads it (its loader's background
// load) and the first frame of the two together, which puts the Hospital's baked tiles in (and,
// for comparison, the frame after it). The
// scenes before each load are unloaded untimed. Counters in milliseconds per iteration, and the
// ratio of the Hospital's two frames to the splash's, from the same iterations.
void BM_FirstFramesOfALevelAgainstTheSplash(benchmark::State& state) {
  auto world = GameWorld();
  double splash = 0.0, gameplay = 0.0, hospitalLoad = 0.0, bothFrame = 0.0, nextFrame = 0.0;
  auto unloadAll = [&] {
    for (const engine::Scene* scene : world->Graph().LoadedScenes()) world->Scenes().UnloadScene(std::string(scene->Name()));
  };
  for (auto _ : state) {
    unloadAll();
    auto start = std::chrono::steady_clock::now();
    world->Scenes().LoadSceneNow("Splash");
    world->Frame(engine::World::kHeadlessFrame);
    splash += Milliseconds(start);

    unloadAll();
    start = std::chrono::steady_clock::now();
    world->Scenes().LoadSceneNow("Gameplay");
    world->Frame(engine::World::kHeadlessFrame);
    gameplay += Milliseconds(start);
    double loading = 0.0;
    while (!world->Graph().FindScene("Hospital") && world->GetTime().FrameCount() < 100000) {
      start = std::chrono::steady_clock::now();
      world->Frame(engine::World::kHeadlessFrame);
      loading = Milliseconds(start);
    }
    hospitalLoad += loading;
    start = std::chrono::steady_clock::now();
    world->Frame(engine::World::kHeadlessFrame);
    bothFrame += Milliseconds(start);
    start = std::chrono::steady_clock::now();
    world->Frame(engine::World::kHeadlessFrame);
    nextFrame += Milliseconds(start);
    if (!engine::NavigationSystem::Of(*world)->MeshWasBaked()) state.SkipWithError("a mesh was built");
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["splash_ms"] = splash / n;
  state.counters["gameplay_ms"] = gameplay / n;
  state.counters["hospital_load_ms"] = hospitalLoad / n;
  state.counters["first_both_ms"] = bothFrame / n;
  state.counters["next_frame_ms"] = nextFrame / n;
  state.counters["hospital_over_splash"] = (hospitalLoad + bothFrame) / splash;
  state.SetLabel("goal: hospital_load_ms + first_both_ms within 3x splash_ms");
}
BENCHMARK(BM_FirstFramesOfALevelAgainstTheSplash)->Unit(benchmark::kMillisecond);

}  // namespace
