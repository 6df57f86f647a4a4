// Physics: raycasts against a static ward, and physics steps with moving bodies and triggers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

#include "BenchContent.h"
#include "engine/core/SceneGraph.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"

namespace {

using engine::Vec3;

// Half the side of the square ward. Floor size, random placement, ray origins and the walkers'
// turning line all derive from it, so they change together.
constexpr float kHalfArea = 30.0f;

// A 60 x 60 m floor with `boxes` static boxes of 1..3 m scattered over it.
void BuildWard(engine::World& world, std::mt19937& rng, int boxes) {
  engine::GameObject& floor = world.Graph().CreateObject("Floor");
  // The floor is 1 m thick and centred at -0.5, which puts its top at y = 0.
  floor.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
  floor.AddComponent<engine::BoxCollider>()->size = Vec3(2 * kHalfArea, 1, 2 * kHalfArea);
  std::uniform_real_distribution<float> where(-kHalfArea, kHalfArea), extent(1.0f, 3.0f);
  for (int i = 0; i < boxes; ++i) {
    engine::GameObject& box = world.Graph().CreateObject("Box");
    // Boxes are 2 m high and centred at y = 1, so they stand on the floor from 0 to 2. Nothing
    // keeps them apart: they may overlap, and one centred near the edge may stick out past the
    // floor.
    box.GetTransform().SetPosition(Vec3(where(rng), 1.0f, where(rng)));
    box.AddComponent<engine::BoxCollider>()->size = Vec3(extent(rng), 2.0f, extent(rng));
  }
}

void BM_Raycast1000(benchmark::State& state) {
  bench_support::Content content;
  engine::World world(engine::WorldOptions{content.root});
  engine::PhysicsWorld& physics = world.AddSystem<engine::PhysicsWorld>(world);
  std::mt19937 rng(7);
  BuildWard(world, rng, 200);
  // One step after building the ward keeps whatever a first step does with new colliders out of
  // the ray timing.
  physics.PhysicsStep(0.02f);

  const float length = static_cast<float>(state.range(0));
  std::uniform_real_distribution<float> where(-kHalfArea, kHalfArea), angle(0.0f, 6.2831853f);
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < 1000; ++i) {
    const float a = angle(rng);
    // Sine and cosine of one angle give a unit direction, so length is in metres. The rays run
    // level at y = 0.5, above the floor and within the boxes' height, so only boxes can be hit.
    rays.emplace_back(Vec3(where(rng), 0.5f, where(rng)), Vec3(std::sin(a), 0.0f, std::cos(a)));
  }
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [origin, direction] : rays) {
      engine::RaycastHit hit;
      // ~0u sets every bit of the layer mask, so no layer is filtered out.
      hits += physics.Raycast(origin, direction, length, ~0u, engine::QueryTriggers::Ignore, hit) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 1000);
  state.SetLabel("200 static boxes; items = rays of " + std::to_string(state.range(0)) + " m");
}
BENCHMARK(BM_Raycast1000)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond);

// 50 walking capsule bodies (height frozen, velocity written every step as game code does)
// crossing static trigger zones among 200 static boxes.
void BM_PhysicsStep(benchmark::State& state) {
  bench_support::Content content;
  engine::World world(engine::WorldOptions{content.root});
  engine::PhysicsWorld& physics = world.AddSystem<engine::PhysicsWorld>(world);
  std::mt19937 rng(11);
  BuildWard(world, rng, 200);
  // Kept 2 m inside the edge, at most 28 from the centre, so walkers start short of the turning
  // line at 29.
  std::uniform_real_distribution<float> where(-kHalfArea + 2, kHalfArea - 2), speed(-2.0f, 2.0f);
  const int triggers = static_cast<int>(state.range(0));
  // Zones draw from rng before the walkers do. The runs with 100 and 0 triggers therefore share
  // the same boxes but have different walker starts and speeds.
  for (int i = 0; i < triggers; ++i) {
    engine::GameObject& zone = world.Graph().CreateObject("Zone");
    zone.GetTransform().SetPosition(Vec3(where(rng), 1.0f, where(rng)));
    auto& box = *zone.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = Vec3(3, 2, 3);
  }
  std::vector<engine::Rigidbody*> walkers;
  for (int i = 0; i < 50; ++i) {
    engine::GameObject& walker = world.Graph().CreateObject("Walker");
    walker.GetTransform().SetPosition(Vec3(where(rng), 0.0f, where(rng)));
    auto& capsule = *walker.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    // The capsule spans y = 0.05 to 1.85. With the height frozen it stays 5 cm clear of the floor,
    // so walkers meet boxes but do not rub on the ground.
    capsule.center = Vec3(0, 0.95f, 0);
    auto& body = *walker.AddComponent<engine::Rigidbody>();
    body.mass = 70.0f;
    body.constraints = engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY;
    body.velocity = Vec3(speed(rng), 0.0f, speed(rng));
    walkers.push_back(&body);
  }
  // The intended velocities are kept apart from the bodies, because a collision can change a
  // body's own velocity and the loop writes the intended one back before each step.
  std::vector<Vec3> heading;
  for (engine::Rigidbody* w : walkers) heading.push_back(w->velocity);
  for (auto _ : state) {
    for (size_t i = 0; i < walkers.size(); ++i) {
      const Vec3 p = walkers[i]->Position();
      // The sign is set from the side the walker is on, not flipped. At x = 29.4 a heading of 1.5
      // becomes -1.5 and stays so while the walker is still past 29; a flip would turn it outwards
      // again on the next step.
      if (std::abs(p.x) > kHalfArea - 1) heading[i].x = p.x > 0 ? -std::abs(heading[i].x) : std::abs(heading[i].x);
      if (std::abs(p.z) > kHalfArea - 1) heading[i].z = p.z > 0 ? -std::abs(heading[i].z) : std::abs(heading[i].z);
      walkers[i]->velocity = Vec3(heading[i].x, walkers[i]->velocity.y, heading[i].z);
    }
    physics.PhysicsStep(0.02f);
  }
  // The pair count is a snapshot after the last step, so it depends on how many iterations ran.
  state.SetLabel("50 bodies, " + std::to_string(triggers) + " triggers, 200 static boxes; " +
                 std::to_string(physics.TriggerPairCount()) + " pairs in triggers at the end");
}
// Without triggers: what the trigger tests cost on top of the simulation.
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(0)->Unit(benchmark::kMicrosecond);

// Start-up: a World's physics made and dropped, with nothing in it.
void BM_PhysicsWorldStart(benchmark::State& state) {
  bench_support::Content content;
  engine::World world(engine::WorldOptions{content.root});
  for (auto _ : state) {
    // The pointer goes out of scope at the end of each iteration, so construction and destruction
    // are both timed, while the world around them is made only once.
    auto physics = std::make_unique<engine::PhysicsWorld>(world);
    benchmark::DoNotOptimize(physics.get());
  }
}
BENCHMARK(BM_PhysicsWorldStart)->Unit(benchmark::kMicrosecond);

}  // namespace
