#pragma once
// World: one running game. Owns time, the scene graph, content and scene loading, the platform
// services, the preferences and settings, the systems and the services kept by type
// (Service<T>), and runs the frame loop. Components reach their World through Component::World(); other code
// is handed the World (or an object that leads to it).
//
// Worlds keep their state to themselves, so two can exist one after the other or side by side.
// What belongs to the process instead: the log (its sinks, and the clock of the World made last),
// the table of object handles, the interned text (tags, content keys, content file names), and
// the registries that static registration fills: component types and their names, state-machine
// behaviours, asset kinds, lint rules and service-setting keys.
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
// This header is read by much of the tree, so it only declares what the World hands out: include
// the header of each part you use (engine/core/Time.h, engine/scene/SceneManager.h, ...), and
// engine/runtime/WorldOptions.h to make a World.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/EngineSystem.h"

namespace engine {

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
  // Ends play: every object is destroyed without its components' disable hooks, so the game does
  // nothing after the last frame (SceneGraph::DestroyAllAtTheEnd); destroy hooks still run.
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
  const ServiceSettings& GetServiceSettings() const { return *settings_; }
  // The designers' trace of this world's run (engine/core/Trace.h).
  Trace& GetTrace();
  // The persistent-data directory the platform services were made with (the save file, the
  // preference store and the device id live there). Absent for a world without one (tests).
  const DataDirectory* DataDir() const;

  // Services by type: at most one object of any class per World (the game's ad service, say), so
  // a new service needs no member here. A service lives as long as the World: it outlives the
  // World's objects (their OnDestroy may still use it) and systems, the World's other parts
  // outlive it, and services are destroyed newest first. Only from the World's thread.
  //
  // This World's T, made with T() on first use.
  template <class T>
  T& Service() {
    if (void* found = services_.Find(ServiceTypeIndex<T>())) return *static_cast<T*>(found);
    return AddService<T>();
  }
  // Makes this World's T from `args`, destroying the T it held (references to that one dangle:
  // replace a service before anything holds it).
  template <class T, class... Args>
  T& AddService(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T& service = *made;
    services_.Put(ServiceTypeIndex<T>(), made.get(), [](void* object) { delete static_cast<T*>(object); });
    made.release();
    return service;
  }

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
  // Headless stepping at a fixed frame length (default 60 per second). Stops early, after the
  // frame in which it was asked, once RequestStop is called.
  static constexpr float kHeadlessFrame = 1.0f / 60.0f;
  void RunFrames(int64_t count, float frameLength = kHeadlessFrame);
  // Frames covering `seconds` of unscaled time (FramesIn).
  void RunSeconds(double seconds, float frameLength = kHeadlessFrame);
  // The frames of `frameLength` nearest to `seconds`: none for a time that is not positive or is
  // nan, and a run as long as a 64-bit count allows for any other.
  static int64_t FramesIn(double seconds, float frameLength = kHeadlessFrame);

  // Asks whoever runs the frames (RunFrames, the window) to stop after the current frame, as a
  // player quitting would; there is no way back.
  void RequestStop() { stopRequested_ = true; }
  bool StopRequested() const { return stopRequested_; }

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
  std::unique_ptr<ServiceSettings> settings_;
  // The services by a number for each service type, owned in the order made.
  class ServiceTable {
   public:
    ServiceTable() = default;
    ServiceTable(const ServiceTable&) = delete;
    ServiceTable& operator=(const ServiceTable&) = delete;
    ~ServiceTable();  // newest first
    void* Find(size_t type) const { return type < byType_.size() ? byType_[type] : nullptr; }
    // Takes `object` (freed by `destroy`) as the service of `type`, destroying the one before; on
    // an exception nothing was taken.
    void Put(size_t type, void* object, void (*destroy)(void*));

   private:
    struct Owned {
      size_t type;
      void* object;
      void (*destroy)(void*);
    };
    std::vector<void*> byType_;
    std::vector<Owned> owned_;
  };
  ServiceTable services_;  // before the systems, which are destroyed first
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
  static size_t NextServiceTypeIndex() {
    static size_t next = 0;
    return next++;
  }
  template <class T>
  static size_t ServiceTypeIndex() {
    static const size_t index = NextServiceTypeIndex();
    return index;
  }
  double physicsAccumulator_ = 0.0;
  bool stopRequested_ = false;
};

}  // namespace engine
