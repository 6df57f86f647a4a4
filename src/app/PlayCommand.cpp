#include "app/PlayCommand.h"

#include "app/Autopilot.h"
#include "app/PlayInstruments.h"
#include "app/StopAccount.h"
#include "app/TranscriptSink.h"
#include "app/TranscriptPreferences.h"

#include <new>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/files/DataDirectory.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/ServiceSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/systems/StandardSystems.h"
#include "frontend/Window.h"
#include "frontend/WindowPlay.h"

namespace app {
namespace {

// The log sink for the run, removed again however the run ends.
class ScopedSink {
 public:
  explicit ScopedSink(std::FILE* out) : sink_(out) { engine::Log::AddSink(sink_); }
  // Runs before sink_ itself is destroyed, so the log is not left with a sink that is gone.
  ~ScopedSink() { engine::Log::RemoveSink(sink_); }

 private:
  TranscriptSink sink_;
};

// A suffix for the log line rather than a full name: an additive load of Hospital reads "Scene
// loaded: Hospital (additive)", a single load just "Scene loaded: Hospital".
const char* ModeName(engine::LoadMode mode) { return mode == engine::LoadMode::Single ? "" : " (additive)"; }

// Whether this run gets the window; nullopt after refusing a run that needs one it cannot have.
std::optional<bool> ChooseWindow(const PlayOptions& options) {
  // With --headless the && below stops before DisplayAvailable is called, so this preset text is
  // what the screenshot refusal prints.
  std::string reason = "--headless was given";
  const bool window = !options.headless && frontend::Window::DisplayAvailable(reason);
  if (!window && !options.screenshots.empty()) {
    std::fprintf(stderr, "wardrounds: --screenshot needs the window, and this run is headless: %s\n", reason.c_str());
    return std::nullopt;
  }
  // Only a run that asked for a window gets this line; with --headless, playing headless is no
  // news.
  if (!window && !options.headless) engine::Log::Info("No window: " + reason + "; playing headless");
  return window;
}

frontend::WindowPlayOptions WindowOptions(const PlayOptions& options) {
  frontend::WindowPlayOptions window;
  window.seconds = options.seconds;
  window.untilClosed = options.untilClosed;
  window.screenshots = options.screenshots;
  return window;
}

// Plays in the window when asked and it opens; otherwise headless.
void Run(engine::World& world, const PlayOptions& options, bool window) {
  if (window) {
    try {
      frontend::PlayInWindow(world, WindowOptions(options));
      return;
    } catch (const std::runtime_error& e) {
      if (!options.screenshots.empty()) throw;
      engine::Log::Info(std::string("No window: ") + e.what() + "; playing headless");
    }
  }
  // A navigation mesh built at run time (content changed since its bake) comes in on a worker
  // thread. The window does not wait for it; headless frames follow no clock, so they wait for it
  // at the mesh's next use, and a transcript does not depend on the machine's speed.
  engine::NavigationSystem::Of(world)->SetBuilds(engine::NavigationSystem::Builds::Awaited);
  world.RunSeconds(options.seconds);
}

}  // namespace

int Play(const PlayOptions& options, std::FILE* out) {
  try {
    ScopedSink sink(out);
    const std::optional<bool> window = ChooseWindow(options);
    if (!window) return 1;
    const auto dataDir = engine::DataDirectory::Resolve(
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir));
    engine::WorldOptions worldOptions;
    worldOptions.contentRoot = options.contentDir;
    worldOptions.seed = options.seed;
    auto preferences = std::make_unique<TranscriptPreferences>(std::make_unique<engine::SqlitePreferenceStore>(
        dataDir, [](std::string_view warning) { engine::Log::Warning(warning); }));
    TranscriptPreferences& tracedPreferences = *preferences;
    worldOptions.preferences = std::move(preferences);
    worldOptions.platform = std::make_unique<engine::PlatformServices>(
        dataDir, [](std::string_view warning) { engine::Log::Warning(warning); });
    worldOptions.platform->SetInternetReachable(!options.deviceOffline);
    worldOptions.settings = std::make_unique<engine::ServiceSettings>(engine::ServiceSettings::Read(
        std::filesystem::path(options.contentDir) / "settings.yaml",
        options.settingsFile.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.settingsFile)));
    engine::World world(std::move(worldOptions));
    const bool recorded = options.offline || options.deviceOffline;
    engine::AddStandardSystems(world, recorded ? engine::Network::Recorded : engine::Network::Live);
    PlayInstruments instruments(world, options, out);  // before the autopilot: scripted input comes first
    tracedPreferences.TraceTo(&world.GetTrace());
    const Autopilot* autopilot =
        options.autopilot ? &world.AddSystem<Autopilot>(world, instruments.Recorder(), options.level, options.skipCutscenes)
                          : nullptr;

    const engine::ProjectSettings settings = engine::ProjectSettings::Read(world.Assets());
    settings.Apply(world.Graph().LayerNames());
    settings.Apply(world.Loader());
    const std::string scene = options.scene.empty() ? settings.firstScene : options.scene;
    world.Scenes().AddLoadedListener([](engine::Scene& loaded, engine::LoadMode mode) {
      engine::Log::Info("Scene loaded: " + loaded.Name() + ModeName(mode));
    });
    engine::Log::Info(std::string(*window ? "Playing in a window" : "Playing headless") + " from scene '" + scene +
                      "', seed " + std::to_string(options.seed) + (options.autopilot ? ", autopilot on" : "") +
                      (options.deviceOffline ? ", offline" : ""));
    world.Scenes().LoadSceneNow(scene);
    Run(world, options, *window);
    engine::Log::Info("Stopped after " + std::to_string(world.GetTime().FrameCount()) + " frames");
    WriteStopAccount(world, out);
    instruments.Finish();
    // The autopilot could not play the level it was asked for: a script must not take the run
    // for one that did.
    return autopilot && autopilot->Failed() ? 1 : 0;
  } catch (const engine::ContentError& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "wardrounds: out of memory; the content may be too large (see `wardrounds check`)\n");
  } catch (const std::exception& e) {  // data directory or preference store
    std::fprintf(stderr, "wardrounds: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "wardrounds: stopped by an unexpected failure\n");
  }
  return 1;
}

}  // namespace app
