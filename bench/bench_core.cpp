// Engine core: routine resumes, event list invokes, object creation, loading a big scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "BenchContent.h"
#include "engine/content/ContentReader.h"
#include "engine/core/SceneGraph.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/SceneManager.h"

namespace {

// Times the engine's routines, event lists, object lifetime and scene loading, with one small
// component as the shared workload. Its coroutine is what the resume benchmark drives, its
// reflected operation is what the event list calls, and its reflected fields are what the
// generated scene fills in. The benchmarks that need a World build their own on a fresh content
// folder before the timed loop, so setup stays out of the figures. Scene text comes from one
// generator, so the load and parse timings for equal arguments concern the same YAML.
struct Ticker : engine::Component {
  int Count = 0;
  engine::Ref<engine::Transform> Target;
  engine::EventList OnTick;
  void Tick() { ++Count; }
  // Never returns, so the number of live routines, and with it the work in a resume pass, stays
  // constant however many iterations run.
  engine::Routine Forever() {
    for (;;) {
      co_await engine::NextFrame();
      ++Count;
    }
  }
  // These strings are looked up at run time: BigScene writes the field names as YAML keys and
  // BM_EventListInvoke finds "Tick" by name, so a rename here must be made there too.
  static void Reflect(engine::TypeBuilder<Ticker>& t) {
    t.field("Count", &Ticker::Count).field("Target", &Ticker::Target).field("OnTick", &Ticker::OnTick).op("Tick", &Ticker::Tick);
  }
};
REGISTER_COMPONENT(Ticker);

void BM_RoutineResume(benchmark::State& state) {
  bench_support::Content content;
  engine::World world(engine::WorldOptions{content.root});
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto& ticker = *world.Graph().CreateObject("T").AddComponent<Ticker>();
    ticker.StartRoutine(ticker.Forever());
  }
  engine::Time& time = world.GetTime();
  for (auto _ : state) {
    // The routines wait on NextFrame, so a new frame is begun before each resume pass.
    time.BeginFrame(1.0f / 60.0f);
    world.Graph().Routines().Resume();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetLabel("items = routine resumes");
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

void BM_EventListInvoke(benchmark::State& state) {
  bench_support::Content content;
  engine::World world(engine::WorldOptions{content.root});
  auto& ticker = *world.Graph().CreateObject("T").AddComponent<Ticker>();
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("Ticker");
  engine::EventList list;
  // Persistent calls go through the reflected operation, while the listeners below bind the member
  // function directly. Both reach the same ticker, so one Invoke makes 5 + 5 = 10 calls, the
  // factor used for the item count.
  for (int i = 0; i < 5; ++i) list.AddPersistentCall({engine::Ref<engine::Object>(&ticker), type, type->FindOp("Tick"), {}});
  for (int i = 0; i < 5; ++i) list.AddListener(&ticker, &Ticker::Tick);
  for (auto _ : state) list.Invoke();
  benchmark::DoNotOptimize(ticker.Count);
  state.SetItemsProcessed(state.iterations() * 10);
  state.SetLabel("5 persistent calls + 5 listeners; items = calls");
}
BENCHMARK(BM_EventListInvoke);

void BM_ObjectCreateAndDestroy(benchmark::State& state) {
  bench_support::Content content;
  engine::World world(engine::WorldOptions{content.root});
  engine::SceneGraph& graph = world.Graph();
  engine::GameObject& parent = graph.CreateObject("Parent");
  for (auto _ : state) {
    // Created under a parent and destroyed in the same iteration, so children do not pile up as
    // the loop runs.
    engine::GameObject& object = graph.CreateObject("Object", &parent.GetTransform());
    object.AddComponent<Ticker>();
    graph.DestroyImmediate(object);
  }
  state.SetLabel("create + 1 component + destroy");
}
BENCHMARK(BM_ObjectCreateAndDestroy);

// The count includes Root, so 10000 gives Root plus O0 to O9998. Each Target halves the index: O7
// refers to O3, and O0 to itself, so every reference names an object that exists.
std::string BigScene(int objects) {
  std::string yaml = "objects:\n  - name: Root\n    children:\n";
  for (int i = 0; i < objects - 1; ++i) {
    yaml += "      - name: O" + std::to_string(i) + "\n        transform: {position: [" + std::to_string(i) +
            ", 0, 1], rotation: [0, 90, 0]}\n        components:\n          - Ticker: {Count: " + std::to_string(i) +
            ", Target: Root/O" + std::to_string(i / 2) + ", OnTick: [{target: Root, call: GameObject.SetActive, arg: true}]}\n";
  }
  return yaml;
}

// A load replacing the same scene, as the gameplay scene is reloaded for every level: the scene
// manager keeps the parsed file between loads (a 2.2 MB file is well within what it keeps), so
// this is building the objects, resolving references, running hooks, and unloading the previous
// copy. BM_ParseSceneFile is what a first load adds.
void BM_LoadScene(benchmark::State& state) {
  bench_support::Content content;
  content.WriteScene("Big", BigScene(static_cast<int>(state.range(0))));
  engine::World world(engine::WorldOptions{content.root});
  // Untimed, so that even the first timed load has a previous copy to replace.
  world.Scenes().LoadSceneNow("Big");
  for (auto _ : state) world.Scenes().LoadSceneNow("Big");
  state.SetLabel(std::to_string(state.range(0)) + " objects, each with a component, a reference and an event list (goal <= 30 ms)");
}
BENCHMARK(BM_LoadScene)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reading the same file from scratch (YAML parse into content nodes).
void BM_ParseSceneFile(benchmark::State& state) {
  const std::string text = BigScene(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::ContentReader::ReadText(text, "Big.yaml"));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseSceneFile)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
