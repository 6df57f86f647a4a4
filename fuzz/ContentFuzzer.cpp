// libFuzzer target for content: the YAML reader and the scene loader, then a few frames of the
// scene it built. Beyond not crashing, leaking or exceeding libFuzzer's memory limits, it checks
// that bad content is only ever reported as a content error that says where, never as any other
// failure, and that a scene that loads can run.
//
// Each input is written as the scene "Fuzz" of a content folder that holds the shipped content
// and a few prefabs, so inputs can reach prefab instancing and the shipped scenes' components.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentNode.h"
#include "engine/core/SceneGraph.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/systems/StandardSystems.h"

namespace {

std::filesystem::path g_content;

void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Prefabs the seeds use: a plain one, one with a child and a component, and a chain of two.
void WritePrefabs(const std::filesystem::path& assets) {
  Write(assets / "prefabs" / "Box.yaml", "name: Box\ncomponents:\n  - BoxCollider: {size: [1, 1, 1]}\n");
  Write(assets / "prefabs" / "Zone.yaml",
        "name: Zone\ncomponents:\n  - BoxCollider: {isTrigger: true}\nchildren:\n  - name: Inner\n");
  Write(assets / "prefabs" / "Pair.yaml",
        "name: Pair\nchildren:\n  - prefab: prefabs/Box.yaml\n    name: Left\n  - prefab: prefabs/Zone.yaml\n");
}

void RemoveContent() {
  std::error_code ec;
  std::filesystem::remove_all(g_content, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* source = std::getenv("WR_SOURCE_DIR");
  const std::filesystem::path shipped = std::filesystem::path(source ? source : ".") / "content";
  std::string pattern = (std::filesystem::temp_directory_path() / "wardrounds-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  g_content = pattern;
  std::filesystem::copy(shipped, g_content, std::filesystem::copy_options::recursive);
  WritePrefabs(g_content / "assets");
  std::atexit(RemoveContent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Write(g_content / "scenes" / "Fuzz.yaml", std::string(reinterpret_cast<const char*>(data), size));
  engine::World world{engine::WorldOptions{g_content}};
  engine::AddStandardSystems(world);
  // A navigation mesh the scene needs is built and put in within its frames, not cancelled.
  engine::NavigationSystem::Of(world)->SetBuilds(engine::NavigationSystem::Builds::Awaited);
  const engine::ProjectSettings settings = engine::ProjectSettings::Read(world.Assets());
  settings.Apply(world.Graph().LayerNames());
  settings.Apply(world.Loader());
  try {
    world.Scenes().LoadSceneNow("Fuzz");
  } catch (const engine::ContentError& e) {
    if (e.Diagnostics().empty()) __builtin_trap();
    for (const auto& d : e.Diagnostics()) {
      if (d.file.empty() || d.message.empty()) __builtin_trap();
    }
    return 0;
  }
  world.RunFrames(3);
  return 0;
}
