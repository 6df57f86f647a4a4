/*
 * Builds a World's parts, steps them frame by frame and takes them down in a set order. Frame is
 * the single step: RunSeconds turns a time into a count through FramesIn, and RunFrames calls
 * Frame that many times.
 */
#include "engine/runtime/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/random/Random.h"
#include "engine/runtime/InvokeQueue.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/ServiceSettings.h"
#include "engine/platform/PlatformServices.h"

namespace engine {

World::World() : World(WorldOptions()) {}

// Initialisers run in the order World.h declares the members, and several dereference earlier
// ones, so moving a declaration can break this.
World::World(WorldOptions options)
    : time_(std::make_unique<Time>()),
      invokes_(std::make_unique<InvokeQueue>(*time_)),
      graph_(std::make_unique<SceneGraph>(*time_, this, invokes_.get())),
      assets_(std::make_unique<AssetStore>(options.contentRoot)),
      loader_(std::make_unique<SceneLoader>(*graph_, *assets_)),
      scenes_(std::make_unique<SceneManager>(*graph_, *assets_, *loader_)),
      random_(std::make_unique<Random>(options.seed)),
      input_(std::make_unique<Input>()),
      preferences_(options.preferences ? std::move(options.preferences) : std::make_unique<MemoryPreferenceStore>()),
      platform_(options.platform ? std::move(options.platform) : std::make_unique<PlatformServices>()),
      settings_(options.settings ? std::move(options.settings) : std::make_unique<ServiceSettings>()) {
  Log::SetClock(this, [this] { return time_->GameTime(); });
  // The trace belongs to graph_, which is declared before platform_ and therefore destroyed after
  // it.
  platform_->TraceTo(&graph_->GetTrace());
}

World::~World() {
  // Objects go first, persistent ones included, while the systems and services their components
  // talk to still exist. Play is over: no disable hooks, so the game does nothing more.
  graph_->DestroyAllAtTheEnd();
  // The clock captures this World and reads time_, so it is cleared before the members go.
  Log::ClearClock(this);
}

World::ServiceTable::~ServiceTable() {
  for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) it->destroy(it->object);
}

void World::ServiceTable::Put(size_t type, void* object, void (*destroy)(void*)) {
  // Room first, so a failure leaves the table as it was and `object` with the caller.
  if (type >= byType_.size()) byType_.resize(type + 1, nullptr);
  // With the capacity reserved, the push_back below cannot throw once the old service is
  // destroyed.
  owned_.reserve(owned_.size() + 1);
  if (byType_[type]) {
    const auto it = std::find_if(owned_.begin(), owned_.end(), [&](const Owned& o) { return o.type == type; });
    it->destroy(it->object);
    // The replacement goes to the back of owned_, so it counts as the newest at teardown.
    owned_.erase(it);
  }
  byType_[type] = object;
  owned_.push_back({type, object, destroy});
}

Trace& World::GetTrace() { return graph_->GetTrace(); }

const DataDirectory* World::DataDir() const { return platform_->DataDir(); }

// Time short of a full step carries over: with 0.02 s steps, a 0.05 s frame runs two and keeps
// 0.01, and the next such frame runs three. The loop needs a positive step to end.
void World::RunPhysics() {
  physicsAccumulator_ += time_->DeltaTime();
  const float step = time_->FixedDeltaTime();
  // A small tolerance keeps 0.02 s steps from drifting a step late through rounding.
  while (physicsAccumulator_ + 1e-9 >= step) {
    physicsAccumulator_ -= step;
    time_->BeginFixedStep();
    graph_->RunFixedUpdates();
    for (const auto& s : systems_) s->PhysicsStep(step);
    time_->EndFixedStep();
  }
}

// Input is polled after physics, so FixedUpdate hooks see the previous frame's input. Systems must
// not call AddSystem from the calls made here or in RunPhysics, as growing systems_ would
// invalidate the loops. Scene loads come last, so no hook phase of this frame runs after the
// switch.
void World::Frame(float unscaledDeltaTime) {
  time_->BeginFrame(unscaledDeltaTime);
  scenes_->AdvanceBackgroundLoads();
  graph_->RunStarts();
  RunPhysics();
  input_->BeginFrame(time_->FrameCount(), time_->GameTime());
  graph_->RunUpdates();
  invokes_->Run();
  graph_->Routines().Resume();
  for (const auto& s : systems_) s->Animate(time_->DeltaTime());
  graph_->RunLateUpdates();
  for (const auto& s : systems_) s->AfterLateUpdate(time_->DeltaTime());
  graph_->FlushDestroyed();
  scenes_->ApplyPendingLoads();
}

void World::RunFrames(int64_t count, float frameLength) {
  for (int64_t i = 0; i < count && !stopRequested_; ++i) Frame(frameLength);
}

int64_t World::FramesIn(double seconds, float frameLength) {
  // Rounding matters because 1/60 as a float is slightly too large: one second divides to just
  // under 60, which truncation would make 59.
  const double frames = std::round(seconds / frameLength);
  if (!(frames > 0)) return 0;  // also nan
  // The largest double below 2^63, so the conversion is defined.
  constexpr double kMaxFrames = 9223372036854774784.0;
  // Infinite seconds also end up here.
  return frames >= kMaxFrames ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(frames);
}

void World::RunSeconds(double seconds, float frameLength) { RunFrames(FramesIn(seconds, frameLength), frameLength); }

}  // namespace engine
