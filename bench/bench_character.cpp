// Characters: one character's Move plus its root-motion step, and 50 doctors walking at once in
// full frames (physics, animators, root motion). The World keeps its preferences as `play` does,
// in SQLite on disk (the wheelchair test reads one every Move), not in the in-memory store.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BenchContent.h"
#include "app/TranscriptPreferences.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/SceneManager.h"
#include "engine/systems/StandardSystems.h"
#include "game/movement/CharacterController.h"

namespace {

// Walks its character in a slow circle, as a player steering about would.
class Walker : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<Walker>&) {}

 protected:
  // As the player's input reader does, the walker finds its controller once.
  void Awake() override { controller_ = GetComponent<game::CharacterController>(); }
  // The heading turns by 0.5 rad per game second, a full circle in about 12.6 s, and the (sin,
  // cos) input has length 1. controller_ is used unchecked, so a Walker needs a
  // CharacterController on its own object.
  void Update() override {
    const float a = static_cast<float>(Time().GameTime()) * 0.5f + phase_;
    controller_->Move({std::sin(a), 0.0f, std::cos(a)}, false);
  }

 private:
  game::CharacterController* controller_ = nullptr;
  float phase_ = 0.0f;
};
REGISTER_COMPONENT(Walker);

// The shipped doctor's assets, copied into the benchmark's content folder.
void CopyDoctor(const bench_support::Content& content) {
  // Going up two levels from this source file gives the project root, so the benchmark needs the
  // source tree where it was compiled. copy_file throws if an asset is missing or the target
  // exists; a fresh Content folder rules out the latter.
  const auto shipped = std::filesystem::path(__FILE__).parent_path().parent_path() / "content/assets/characters/Doctor";
  std::filesystem::create_directories(content.root / "assets/characters/Doctor");
  for (const char* name : {"DoctorAnimator.yaml", "DoctorGrounder.yaml"}) {
    std::filesystem::copy_file(shipped / name, content.root / "assets/characters/Doctor" / name);
  }
}

// The content folder, with the game's preference store (as `play` makes it) in its data/ folder;
// "PlayerCharacter" holds the first character, as after a character choice.
engine::WorldOptions GameOptions(const bench_support::Content& content) {
  engine::WorldOptions options(content.root);
  std::filesystem::create_directories(content.root / "data");
  auto store = std::make_unique<engine::SqlitePreferenceStore>(content.root / "data" / engine::SqlitePreferenceStore::kFileName);
  store->SetInt("PlayerCharacter", 0);
  options.preferences = std::make_unique<app::TranscriptPreferences>(std::move(store));
  return options;
}

// Builds one YAML list item for Scene's objects list, so the indentation is part of the format.
// The capsule is 1.8 high with its center at 0.9, which puts its bottom at the object's origin, y
// = 0.
std::string Doctor(int index, float x, float z, bool walker) {
  std::ostringstream s;
  s << "  - name: Doctor" << index << "\n    layer: 8\n    transform: {position: [" << x << ", 0, " << z << "]}\n"
    << "    components:\n"
    << "      - Animator: {controller: characters/Doctor/DoctorAnimator.yaml}\n"
    << "      - Rigidbody: {mass: 70}\n"
    << "      - CapsuleCollider: {radius: 0.3, height: 1.8, center: [0, 0.9, 0]}\n"
    << "      - CharacterController: {m_Grounder: characters/Doctor/DoctorGrounder.yaml, GroundMask: [Default],\n"
    << "                              ForwardMask: [9], ForwarCastHeight: 0.5, ForwarCastDistance: 0.6}\n"
    << (walker ? "      - Walker: {}\n" : "");
  return s.str();
}

std::string Scene(int characters, bool walkers) {
  // The floor box is 1 thick and centered at y = -0.5, so its top lies at y = 0, where the doctors
  // stand.
  std::string text = "objects:\n  - name: Floor\n    transform: {position: [0, -0.5, 0]}\n"
                     "    components: [BoxCollider: {size: [200, 1, 200]}]\n";
  // Rows of ten, 6 apart: doctor 23 stands at x = 18, z = 12. Fifty doctors reach x = 54 and z =
  // 24, inside the floor's 100 to each side.
  for (int i = 0; i < characters; ++i) text += Doctor(i, static_cast<float>(i % 10) * 6.0f, static_cast<float>(i / 10) * 6.0f, walkers);
  return text;
}

void BM_MovePlusRootMotionStep(benchmark::State& state) {
  bench_support::Content content;
  CopyDoctor(content);
  content.WriteScene("Bench", Scene(1, false));
  engine::World world(GameOptions(content));
  engine::AddStandardSystems(world);
  world.Scenes().LoadSceneNow("Bench");
  world.RunFrames(2);
  auto* controller = world.Graph().FindObjectOfType<game::CharacterController>();
  float a = 0.0f;
  for (auto _ : state) {
    a += 0.01f;
    controller->Move({std::sin(a) * 0.5f, 0.0f, std::cos(a) * 0.5f}, false);
    controller->OnAnimatorMove();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items = Move + root-motion step of one character, three ground probes (goal <= 5 us)");
}
BENCHMARK(BM_MovePlusRootMotionStep);

void BM_FiftyCharactersFullFrames(benchmark::State& state) {
  bench_support::Content content;
  CopyDoctor(content);
  content.WriteScene("Bench", Scene(50, true));
  engine::World world(GameOptions(content));
  engine::AddStandardSystems(world);
  world.Scenes().LoadSceneNow("Bench");
  world.RunFrames(2);
  for (auto _ : state) world.RunFrames(1);
  state.SetItemsProcessed(state.iterations());
  state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * engine::World::kHeadlessFrame,
                                                     benchmark::Counter::kIsRate);
  state.SetLabel("items = 1/60 s frames with 50 walking doctors; realtime_x = game seconds per second (goal >= 200)");
}
BENCHMARK(BM_FiftyCharactersFullFrames);

}  // namespace
