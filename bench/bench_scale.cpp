// How the engine's per-frame and per-load costs grow with the object count: each case runs at
// 1k, 10k and 100k objects and reports `per_object`, the time divided by the object count. A
// linear cost keeps that flat across the three sizes; a quadratic one grows tenfold per step.
// The 100k cases of the one-off operations run once: setting them up is what takes the time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "BenchContent.h"
#include "app/TranscriptPreferences.h"
#include "engine/core/SceneGraph.h"
#include "engine/files/DataDirectory.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/ServiceSettings.h"
#include "engine/systems/StandardSystems.h"

namespace {

// Waits on game time far longer than any benchmark runs, as a door or a timer would.
struct Sleeper : engine::Component {
  void OnEnable() override { StartRoutine(Doze()); }
  engine::Routine Doze() {
    for (;;) co_await engine::WaitForSeconds(3600.0);
  }
  static void Reflect(engine::TypeBuilder<Sleeper>&) {}
};
REGISTER_COMPONENT(Sleeper);

struct UpdateCounter : engine::Component {
  int count = 0;
  void Update() override { ++count; }
  static void Reflect(engine::TypeBuilder<UpdateCounter>&) {}
};
REGISTER_COMPONENT(UpdateCounter);

void PerObject(benchmark::State& state) {
  state.counters["per_object"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// `count` objects under one parent, each with a component T.
template <class T>
engine::GameObject& Crowd(engine::SceneGraph& graph, int count) {
  engine::GameObject& parent = graph.CreateObject("Parent");
  for (int i = 0; i < count; ++i) graph.CreateObject("O", &parent.GetTransform()).AddComponent<T>();
  return parent;
}

void BM_FrameWithStaticColliders(benchmark::State& state) {
  bench_support::Content content;
  engine::World world(engine::WorldOptions{content.root});
  world.AddSystem<engine::PhysicsWorld>(world);
  engine::GameObject& parent = world.Graph().CreateObject("Parent");
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject& box = world.Graph().CreateObject("Box", &parent.GetTransform());
    box.GetTransform().SetPosition(engine::Vec3(static_cast<float>(i % 300) * 2.0f, 0, static_cast<float>(i / 300) * 2.0f));
    box.AddComponent<engine::BoxCollider>();
  }
  world.RunFrames(3);
  for (auto _ : state) world.Frame(engine::World::kHeadlessFrame);
  PerObject(state);
}
BENCHMARK(BM_FrameWithStaticColliders)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// A scene of `count` static box colliders in a grid, played as `wardrounds play --headless
// --offline` plays it: a World made as play makes it (the on-disk preference store, platform
// services, settings, the standard systems, the project's layers and load limit), the scene loaded
// by name from its file, and whole frames. The first frame does the scene's one-off work (Start
// hooks, physics entry, the navigation mesh when none is baked) and is reported apart, as
// first_frame_ms; the frames timed after it should cost nothing per static object.
void BM_PlayStaticColliders(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench_support::Content content;
  std::string scene = "objects:\n  - name: Ward\n    children:\n";
  for (int i = 0; i < count; ++i) {
    scene += "      - name: Box" + std::to_string(i) + "\n        transform: {position: [" + std::to_string(i % 100 * 2) +
             ", 0, " + std::to_string(i / 100 * 2) + "]}\n        components: [BoxCollider: {size: [1, 1, 1]}]\n";
  }
  content.WriteScene("Boxes", scene);
  std::ofstream(content.root / "game.yaml") << "firstScene: Boxes\n";
  const engine::DataDirectory data(content.root / "data");
  std::filesystem::create_directories(data.Path());

  engine::WorldOptions options(content.root);
  options.preferences = std::make_unique<app::TranscriptPreferences>(std::make_unique<engine::SqlitePreferenceStore>(data));
  options.platform = std::make_unique<engine::PlatformServices>(data);
  options.settings = std::make_unique<engine::ServiceSettings>(
      engine::ServiceSettings::Read(content.root / "settings.yaml", std::nullopt));
  engine::World world(std::move(options));
  engine::AddStandardSystems(world, engine::Network::Recorded);
  const engine::ProjectSettings settings = engine::ProjectSettings::Read(world.Assets());
  settings.Apply(world.Graph().LayerNames());
  settings.Apply(world.Loader());
  world.Scenes().LoadSceneNow("Boxes");
  const auto start = std::chrono::steady_clock::now();
  world.Frame(engine::World::kHeadlessFrame);
  state.counters["first_frame_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  for (auto _ : state) world.Frame(engine::World::kHeadlessFrame);
  PerObject(state);
}
BENCHMARK(BM_PlayStaticColliders)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// Walls in a row, each touching the next: the shape of a level's geometry, in file order.
std::string WallScene(int count) {
  std::string yaml = "objects:\n  - name: Root\n    children:\n";
  for (int i = 0; i < count; ++i) {
    yaml += "      - name: W" + std::to_string(i) + "\n        transform: {position: [" + std::to_string(i) +
            ", 0, 0]}\n        components: [BoxCollider: {size: [1, 3, 0.2]}]\n";
  }
  return yaml;
}

// Loading a scene of adjoining static colliders, stepping once and unloading it.
void BM_LoadAdjoiningColliders(benchmark::State& state) {
  bench_support::Content content;
  content.WriteScene("Walls", WallScene(static_cast<int>(state.range(0))));
  content.WriteScene("Empty", "objects: []\n");
  engine::World world(engine::WorldOptions{content.root});
  world.AddSystem<engine::PhysicsWorld>(world);
  for (auto _ : state) {
    world.Scenes().LoadSceneNow("Walls");
    world.Frame(engine::World::kHeadlessFrame);
    world.Scenes().LoadSceneNow("Empty");
  }
  PerObject(state);
}
BENCHMARK(BM_LoadAdjoiningColliders)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadAdjoiningColliders)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

std::string SleeperScene(int count) {
  std::string yaml = "objects:\n  - name: Root\n    children:\n";
  for (int i = 0; i < count; ++i) yaml += "      - name: S" + std::to_string(i) + "\n        components:\n          - Sleeper: {}\n";
  return yaml;
}

void BM_ReloadRoutineOwners(benchmark::State& state) {
  bench_support::Content content;
  content.WriteScene("Sleepers", SleeperScene(static_cast<int>(state.range(0))));
  engine::World world(engine::WorldOptions{content.root});
  world.Scenes().LoadSceneNow("Sleepers");
  for (auto _ : state) world.Scenes().LoadSceneNow("Sleepers");
  PerObject(state);
}
BENCHMARK(BM_ReloadRoutineOwners)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReloadRoutineOwners)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DestroyRoutineOwners(benchmark::State& state) {
  bench_support::Content content;
  engine::World world(engine::WorldOptions{content.root});
  for (auto _ : state) {
    state.PauseTiming();
    engine::GameObject& parent = Crowd<Sleeper>(world.Graph(), static_cast<int>(state.range(0)));
    state.ResumeTiming();
    world.Graph().DestroyImmediate(parent);
  }
  PerObject(state);
}
BENCHMARK(BM_DestroyRoutineOwners)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DestroyRoutineOwners)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UnloadRoots(benchmark::State& state) {
  bench_support::Content content;
  engine::World world(engine::WorldOptions{content.root});
  engine::SceneGraph& graph = world.Graph();
  for (auto _ : state) {
    state.PauseTiming();
    engine::Scene& scene = graph.CreateScene("Roots");
    for (int i = 0; i < state.range(0); ++i) graph.CreateObject("R", scene);
    state.ResumeTiming();
    graph.UnloadScene(scene);
  }
  PerObject(state);
}
BENCHMARK(BM_UnloadRoots)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnloadRoots)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FrameWithUpdates(benchmark::State& state) {
  bench_support::Content content;
  engine::World world(engine::WorldOptions{content.root});
  Crowd<UpdateCounter>(world.Graph(), static_cast<int>(state.range(0)));
  world.RunFrames(2);
  for (auto _ : state) world.Frame(engine::World::kHeadlessFrame);
  PerObject(state);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

}  // namespace
