// The window's frame: gathering what the 3-D view draws, and a whole frame drawn at 1280 x 720
// (3-D view and HUD, finished on the GPU) over the Gameplay level with 24 characters and 40 props
// added. The drawn frame needs a display; without a desktop run it as
//   xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 build/bench/bench_frontend
// (Mesa's software renderer: the figure is the CPU's, not a GPU's).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/SceneGraph.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/systems/StandardSystems.h"
#include "frontend/CameraSource.h"
#include "frontend/Drawables.h"
#include "frontend/HudView.h"
#include "frontend/Renderer.h"
#include "frontend/SceneView.h"
#include "frontend/Window.h"
#include "frontend/WindowInput.h"

namespace {

std::unique_ptr<engine::World> Hospital() {
  engine::WorldOptions options;
  options.contentRoot = std::string(WR_SOURCE_DIR) + "/content";
  auto world = std::make_unique<engine::World>(std::move(options));
  engine::AddStandardSystems(*world);
  const engine::ProjectSettings settings = engine::ProjectSettings::Read(world->Assets());
  settings.Apply(world->Graph().LayerNames());
  settings.Apply(world->Loader());
  world->Scenes().LoadSceneNow("Gameplay");
  world->RunFrames(90);  // the level has started
  engine::SceneGraph& graph = world->Graph();
  for (int i = 0; i < 24; ++i) {
    engine::GameObject& npc = graph.CreateObject("Nurse " + std::to_string(i));
    npc.GetTransform().SetPosition({-6.0f + 1.5f * static_cast<float>(i % 8), 0.9f, -6.0f + 2.0f * static_cast<float>(i / 8)});
    npc.AddComponent<engine::CapsuleCollider>()->height = 1.8f;
  }
  for (int i = 0; i < 40; ++i) {
    engine::GameObject& prop = graph.CreateObject("Bed " + std::to_string(i));
    prop.GetTransform().SetPosition({-20.0f + 4.0f * static_cast<float>(i % 10), 0.4f, 6.0f + 3.0f * static_cast<float>(i / 10)});
    prop.AddComponent<engine::BoxCollider>()->size = {2.0f, 0.8f, 1.0f};
  }
  world->RunFrames(1);
  return world;
}

void BM_GatherDrawables(benchmark::State& state) {
  auto world = Hospital();
  for (auto _ : state) benchmark::DoNotOptimize(frontend::Gather(world->Graph()));
}
BENCHMARK(BM_GatherDrawables)->Unit(benchmark::kMicrosecond);

void BM_WindowFrame1280x720(benchmark::State& state) {
  std::string reason;
  if (!frontend::Window::DisplayAvailable(reason)) {
    state.SkipWithError(("needs a display, " + reason + ": run under xvfb-run").c_str());
    return;
  }
  auto world = Hospital();
  frontend::Window window("bench", 1280, 720);
  frontend::Renderer renderer;
  frontend::HudView hud;
  frontend::WindowInput input;
  for (auto _ : state) {
    window.BeginFrame();
    frontend::DrawScene(renderer, frontend::Gather(world->Graph()), frontend::MainCamera(world->Graph()), {},
                        window.Width(), window.Height());
    hud.Draw(*world, input);
    window.EndFrame();
    glFinish();
    window.Swap();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
