#pragma once
// World: one running game. Owns time, the scene graph, content and scene loading and the
// platform services, and runs the frame loop. There is one world at a time; game code reaches it
// through World::Current().
//
// A frame, in order:
//   1. time advances; background loads report progress; pending Starts run
//   2. physics: as many fixed steps as game time requires, each = FixedUpdate hooks -> systems
//   3. input is polled (sources see the frame number and game time)
//   4. Update hooks, then delayed operations (Invoke), then routines resume
//   5. systems animate; LateUpdate hooks; systems' late work (camera rig, UI)
//   6. deferred destroys are carried out; requested scene loads take effect

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/random/Random.h"
#include "engine/runtime/EngineSystem.h"
#include "engine/runtime/InvokeQueue.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/SystemServices.h"

namespace engine {

struct WorldOptions {
  explicit WorldOptions(std::filesystem::path content = "content") : contentRoot(std::move(content)) {}

  std::filesystem::path contentRoot;
  uint32_t seed = Random::kDefaultSeed;
  // The preference store; an empty in-memory one when absent.
  std::unique_ptr<PreferenceStore> preferences;
  // Device services; defaults (no data directory) when absent.
  std::unique_ptr<SystemServices> system;
};

class World {
 public:
  explicit World(WorldOptions options = WorldOptions());
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The running world. Asserts when there is none.
  static World& Current();
  static bool Exists();

  Time& GetTime() { return time_; }
  SceneGraph& Graph() { return graph_; }
  AssetStore& Assets() { return assets_; }
  SceneLoader& Loader() { return loader_; }
  SceneManager& Scenes() { return scenes_; }
  Random& GetRandom() { return random_; }
  Input& GetInput() { return input_; }
  PreferenceStore& Preferences() { return *preferences_; }
  SystemServices& System() { return *system_; }
  AdService& Ads() { return ads_; }

  template <class S, class... Args>
  S& AddSystem(Args&&... args) {
    systems_.push_back(std::make_unique<S>(std::forward<Args>(args)...));
    return static_cast<S&>(*systems_.back());
  }
  template <class S>
  S* GetSystem() const {
    for (const auto& s : systems_) {
      if (auto* found = dynamic_cast<S*>(s.get())) return found;
    }
    return nullptr;
  }

  // Runs one frame of the given unscaled length in seconds.
  void Frame(float unscaledDeltaTime);
  // Headless stepping at a fixed frame length (default 60 per second).
  static constexpr float kHeadlessFrame = 1.0f / 60.0f;
  void RunFrames(int count, float frameLength = kHeadlessFrame);
  // Frames covering `seconds` of unscaled time.
  void RunSeconds(double seconds, float frameLength = kHeadlessFrame);

 private:
  void RunPhysics();

  Time time_;
  InvokeQueue invokes_;  // before the graph, whose components reach it until they are destroyed
  SceneGraph graph_;
  AssetStore assets_;
  SceneLoader loader_;
  SceneManager scenes_;
  Random random_;
  Input input_;
  std::unique_ptr<PreferenceStore> preferences_;
  std::unique_ptr<SystemServices> system_;
  AdService ads_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  double physicsAccumulator_ = 0.0;
};

}  // namespace engine
