#pragma once
// World: one running game. Owns time, the scene graph, content and scene loading and the
// platform services, and runs the frame loop. Components reach their World through
// Component::World(); other code is handed the World (or an object that leads to it). Worlds
// keep their state to themselves (only the log and the registries of types are the process's),
// so two can exist one after the other or side by side.
//
// A frame, in order:
//   1. time advances; background loads report progress; pending Starts run
//   2. physics: as many fixed steps as game time requires, each = FixedUpdate hooks -> systems
//   3. input is polled (sources see the frame number and game time)
//   4. Update hooks, then delayed operations (Invoke), then routines resume
//   5. systems animate (animators, then cutscene directors); LateUpdate hooks; systems' late
//      work (camera rig, UI)
//   6. deferred destroys are carried out; requested scene loads take effect
//
// This header is read by much of the tree, so it declares the services only: include the header
// of each service you use (engine/core/Time.h, engine/scene/SceneManager.h, ...), and
// engine/runtime/WorldOptions.h to make a World.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/EngineSystem.h"

namespace engine {

class AdService;
class AssetStore;
class DataDirectory;
class InvokeQueue;
class Input;
class PreferenceStore;
class Random;
class SceneGraph;
class SceneLoader;
class SceneManager;
class ServiceSettings;
class PlatformServices;
class Time;
class Trace;
struct WorldOptions;

class World {
 public:
  // Over the shipped content ("content"), with the defaults of WorldOptions.
  World();
  explicit World(WorldOptions options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& GetTime() { return *time_; }
  SceneGraph& Graph() { return *graph_; }
  AssetStore& Assets() { return *assets_; }
  SceneLoader& Loader() { return *loader_; }
  SceneManager& Scenes() { return *scenes_; }
  Random& GetRandom() { return *random_; }
  Input& GetInput() { return *input_; }
  PreferenceStore& Preferences() { return *preferences_; }
  PlatformServices& Platform() { return *platform_; }
  AdService& Ads() { return *ads_; }
  const ServiceSettings& GetServiceSettings() const { return *settings_; }
  // The designers' trace of this world's run (engine/core/Trace.h).
  Trace& GetTrace();
  // The persistent-data directory the platform services were made with (the save file, the
  // preference store and the device id live there). Absent for a world without one (tests).
  const DataDirectory* DataDir() const;

  template <class S, class... Args>
  S& AddSystem(Args&&... args) {
    systems_.push_back(std::make_unique<S>(std::forward<Args>(args)...));
    found_.clear();
    return static_cast<S&>(*systems_.back());
  }
  // The first system of type S (or derived); may be absent. Components ask for theirs many times a
  // frame (a ray each), so each answer is kept until a system is added.
  template <class S>
  S* GetSystem() const {
    const size_t index = SystemTypeIndex<S>();
    if (index >= found_.size()) found_.resize(index + 1);
    Found& found = found_[index];
    if (!found.known) {
      found.system = nullptr;
      for (const auto& s : systems_) {
        if (S* system = dynamic_cast<S*>(s.get())) {
          found.system = system;
          break;
        }
      }
      found.known = true;
    }
    return static_cast<S*>(found.system);
  }

  // Runs one frame of the given unscaled length in seconds.
  void Frame(float unscaledDeltaTime);
  // Headless stepping at a fixed frame length (default 60 per second).
  static constexpr float kHeadlessFrame = 1.0f / 60.0f;
  void RunFrames(int64_t count, float frameLength = kHeadlessFrame);
  // Frames covering `seconds` of unscaled time (FramesIn).
  void RunSeconds(double seconds, float frameLength = kHeadlessFrame);
  // The frames of `frameLength` nearest to `seconds`: none for a time that is not positive or is
  // nan, and a run as long as a 64-bit count allows for any other.
  static int64_t FramesIn(double seconds, float frameLength = kHeadlessFrame);

 private:
  void RunPhysics();

  // Declared in construction order: each may use those above it.
  std::unique_ptr<Time> time_;
  std::unique_ptr<InvokeQueue> invokes_;  // before the graph, whose components reach it until they are destroyed
  std::unique_ptr<SceneGraph> graph_;
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<SceneLoader> loader_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<PreferenceStore> preferences_;
  std::unique_ptr<PlatformServices> platform_;
  std::unique_ptr<AdService> ads_;
  std::unique_ptr<ServiceSettings> settings_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // GetSystem's answers, by a number for each system type asked for.
  struct Found {
    bool known = false;
    void* system = nullptr;  // an S*
  };
  mutable std::vector<Found> found_;
  static size_t NextSystemTypeIndex() {
    static size_t next = 0;
    return next++;
  }
  template <class S>
  static size_t SystemTypeIndex() {
    static const size_t index = NextSystemTypeIndex();
    return index;
  }
  double physicsAccumulator_ = 0.0;
};

}  // namespace engine
