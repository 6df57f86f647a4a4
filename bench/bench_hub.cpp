// The hub's tick list against a plain loop of virtual calls over the same components.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "AllocationCounter.h"
#include "BenchContent.h"
#include "game/hub/GameManager.h"
#include "game/hub/IUpdateOptimizer.h"
#include "engine/core/SceneGraph.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"

namespace {

// Eight component types with a little per-frame work each, as the game's tickers have.
template <int N>
struct Tick : engine::Component, game::IUpdateOptimizer {
  // The value settles towards 2 * N and stays bounded however long the run: for N = 3 it goes 3,
  // 4.5, 5.25 and on towards 6.
  float value = 0.0f;
  void TickUpdate() override { value = value * 0.5f + static_cast<float>(N); }
};

// The world owns every object made here. hub and components are raw pointers into it, valid only
// while world is alive.
struct Scene {
  bench_support::Content content;
  std::unique_ptr<engine::World> world;
  game::GameManager* hub = nullptr;
  std::vector<game::IUpdateOptimizer*> components;

  explicit Scene(int count) {
    world = std::make_unique<engine::World>(engine::WorldOptions(content.root));
    engine::SceneGraph& graph = world->Graph();
    hub = graph.CreateObject("Hub").AddComponent<game::GameManager>();
    for (int i = 0; i < count; ++i) {
      engine::GameObject& o = graph.CreateObject("C");
      game::IUpdateOptimizer* c = nullptr;
      // The types take turns, so neighbouring entries call different overrides: i = 9 gets
      // Tick<1>, and a count of 10000 gives 1250 of each.
      switch (i % 8) {
        case 0: c = o.AddComponent<Tick<0>>(); break;
        case 1: c = o.AddComponent<Tick<1>>(); break;
        case 2: c = o.AddComponent<Tick<2>>(); break;
        case 3: c = o.AddComponent<Tick<3>>(); break;
        case 4: c = o.AddComponent<Tick<4>>(); break;
        case 5: c = o.AddComponent<Tick<5>>(); break;
        case 6: c = o.AddComponent<Tick<6>>(); break;
        default: c = o.AddComponent<Tick<7>>(); break;
      }
      c->AddUpdate();
      components.push_back(c);
    }
  }
  // The world goes while content still exists. From here hub and components dangle, and their own
  // destruction does not read through them.
  ~Scene() { world.reset(); }
};

void BM_HubTickList(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  // Taken after the scene is built, so set-up allocations stay out of the average: a rise of 10
  // over 5 passes reports 2.
  const long before = bench_support::Allocations();
  for (auto _ : state) scene.hub->m_TickUpdate.Invoke();
  state.counters["allocs/pass"] = static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HubTickList)->Arg(10000);

void BM_PlainVirtualLoop(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (game::IUpdateOptimizer* c : scene.components) c->TickUpdate();
    // Makes the compiler treat the values written by the ticks as observed, so it cannot drop or
    // merge the stores between passes.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

}  // namespace
