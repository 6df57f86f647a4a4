// Navigation on the shipped Hospital scene: path queries between walkable points, and 100 crowd
// agents following a moving target in full frames (the standard systems, as the game runs).
// Run from the source folder (the shipped content is read from ./content).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/SceneManager.h"
#include "engine/systems/StandardSystems.h"

namespace {

using engine::Vec3;

// Polygon centres of the mesh: points every route can start or end at.
std::vector<Vec3> WalkablePoints(const engine::NavMesh& mesh) {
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
  engine::Transform* target = nullptr;
  void FixedUpdate() override {
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->SetDestination(target->Position());
  }
};

void BM_CrowdFollowingInFullFrames(benchmark::State& state) {
  engine::World world(engine::WorldOptions("content"));
  engine::AddStandardSystems(world);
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

}  // namespace
