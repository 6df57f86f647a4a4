// The shipped scene flow: from the splash to the first gameplay frame with the autopilot pressing
// through the menus (game time of the waits as a counter, wall time as the measure), and each
// scene change on its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/core/SceneGraph.h"
#include "engine/scene/SceneManager.h"
#include "engine/systems/StandardSystems.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

// Keeps the transcript lines out of the benchmark's output.
class Quiet : public engine::LogSink {
 public:
  Quiet() { engine::Log::AddSink(*this); }
  ~Quiet() override { engine::Log::RemoveSink(*this); }
  void Write(const engine::LogEntry&) override {}
};

std::unique_ptr<engine::World> NewWorld() {
  auto world = std::make_unique<engine::World>(engine::WorldOptions(kContent));
  engine::AddStandardSystems(*world);
  const engine::ProjectSettings settings = engine::ProjectSettings::Read(world->Assets());
  settings.Apply(world->Graph().LayerNames());
  settings.Apply(world->Loader());
  return world;
}

void BM_SplashToFirstGameplayFrame(benchmark::State& state) {
  double gameSeconds = 0.0;
  for (auto _ : state) {
    auto world = NewWorld();
    world->AddSystem<app::Autopilot>(*world);
    world->Scenes().LoadSceneNow("Splash");
    while (world->Scenes().ActiveScene().Name() != "Gameplay" && world->GetTime().GameTime() < 60.0) world->RunFrames(1);
    world->RunFrames(1);
    gameSeconds = world->GetTime().GameTime();
  }
  state.counters["game_s"] = gameSeconds;
}
BENCHMARK(BM_SplashToFirstGameplayFrame)->Unit(benchmark::kMillisecond);

// One replacing load of the named scene and its first frame.
void BM_SceneChange(benchmark::State& state, const char* scene) {
  auto world = NewWorld();
  for (auto _ : state) {
    world->Scenes().LoadSceneNow(scene);
    world->RunFrames(1);
  }
}
BENCHMARK_CAPTURE(BM_SceneChange, MainMenu, "Main Menu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneChange, LevelSelection, "Level_Selection")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneChange, Gameplay, "Gameplay")->Unit(benchmark::kMillisecond);

const Quiet kQuiet;

}  // namespace
