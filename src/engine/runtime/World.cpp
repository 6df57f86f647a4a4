#include "engine/runtime/World.h"

#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
}

World::World(WorldOptions options)
    : invokes_(time_),
      graph_(time_, &invokes_),
      assets_(options.contentRoot),
      loader_(graph_, assets_),
      scenes_(graph_, assets_, loader_),
      random_(options.seed),
      preferences_(options.preferences ? std::move(options.preferences) : std::make_unique<MemoryPreferenceStore>()),
      system_(options.system ? std::move(options.system) : std::make_unique<SystemServices>()) {
  assert(!gCurrent && "Only one World may exist at a time: destroy the old one first");
  gCurrent = this;
  Log::SetClock([this] { return time_.GameTime(); });
}

World::~World() {
  // Objects go first, persistent ones included, while the systems and services their components
  // talk to (and World::Current()) still exist.
  graph_.DestroyAll();
  Log::SetClock(nullptr);
  gCurrent = nullptr;
}

World& World::Current() {
  assert(gCurrent && "No World is running: create an engine::World first (tests: use WorldFixture)");
  return *gCurrent;
}

bool World::Exists() { return gCurrent != nullptr; }

void World::RunPhysics() {
  physicsAccumulator_ += time_.DeltaTime();
  const float step = time_.FixedDeltaTime();
  // A small tolerance keeps 0.02 s steps from drifting a step late through rounding.
  while (physicsAccumulator_ + 1e-9 >= step) {
    physicsAccumulator_ -= step;
    time_.BeginFixedStep();
    graph_.RunFixedUpdates();
    for (const auto& s : systems_) s->PhysicsStep(step);
    time_.EndFixedStep();
  }
}

void World::Frame(float unscaledDeltaTime) {
  time_.BeginFrame(unscaledDeltaTime);
  scenes_.AdvanceBackgroundLoads();
  graph_.RunStarts();
  RunPhysics();
  input_.BeginFrame(time_.FrameCount(), time_.GameTime());
  graph_.RunUpdates();
  invokes_.Run();
  graph_.Routines().Resume();
  for (const auto& s : systems_) s->Animate(time_.DeltaTime());
  graph_.RunLateUpdates();
  for (const auto& s : systems_) s->AfterLateUpdate(time_.DeltaTime());
  graph_.FlushDestroyed();
  scenes_.ApplyPendingLoads();
}

void World::RunFrames(int count, float frameLength) {
  for (int i = 0; i < count; ++i) Frame(frameLength);
}

void World::RunSeconds(double seconds, float frameLength) {
  RunFrames(static_cast<int>(std::llround(seconds / frameLength)), frameLength);
}

}  // namespace engine
