// Cutscenes and dialogue, per frame: a five-track cutscene evaluated by the timeline step, and a
// 200-character line typed on the dialogue panel one character per frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "AllocationCounter.h"
#include "BenchContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/SceneManager.h"
#include "engine/systems/StandardSystems.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineSystem.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueTrigger.h"

namespace {

// Two animation tracks with six keys, a camera track cutting between two cameras, an activation
// track and an agent-control track, over 10 s.
constexpr const char* kTimeline = R"(TimelineAsset:
  duration: 10
  tracks:
    - name: Player
      kind: Animation
      keys: [{time: 0, position: [0, 0, 0]}, {time: 2, position: [1, 0, 0]}, {time: 4, position: [1, 0, 2], rotation: [0, 90, 0]},
             {time: 6, position: [3, 0, 2]}, {time: 8, position: [3, 0, 5], rotation: [0, 180, 0]}, {time: 10, position: [0, 0, 5]}]
    - name: Patient
      kind: Animation
      keys: [{time: 0, position: [0, 0, 9]}, {time: 2, position: [0, 0, 8]}, {time: 4, position: [0, 0, 7]},
             {time: 6, position: [0, 0, 6]}, {time: 8, position: [0, 0, 5]}, {time: 10, position: [0, 0, 4]}]
    - name: Camera
      kind: Camera
      clips: [{start: 0, end: 5, camera: Cameras/Wide}, {start: 5, end: 10, camera: Cameras/Close}]
    - name: Events
      kind: Activation
      clips: [{start: 0, end: 10}]
    - name: Nurse
      kind: AgentControl
      clips: [{start: 1, end: 10, easeIn: 1, destination: Goal}]
)";

// Each binding joins a track name from kTimeline to an object in this scene, so the two texts must
// change together. The clips also name objects here: Cameras/Wide and Cameras/Close under the
// Director, and Goal for the Nurse.
constexpr const char* kCutsceneScene = R"(objects:
  - name: Director
    components:
      - PlayableDirector:
          playableAsset: cut/Bench.yaml
          bindings:
            - {track: Player, object: Player}
            - {track: Patient, object: Patient}
            - {track: Camera, object: Brain}
            - {track: Events, object: Events}
            - {track: Nurse, object: Nurse}
    children:
      - name: Cameras
        children:
          - {name: Wide, components: [VirtualCamera: {priority: 0}]}
          - {name: Close, components: [VirtualCamera: {priority: 0}]}
  - name: Brain
    components: [Camera: {}, CameraBrain: {}]
  - {name: Player}
  - {name: Patient}
  - {name: Events}
  - name: Nurse
    components: [NavMeshAgent: {}]
  - {name: Goal}
)";

void BM_CutsceneFrame(benchmark::State& state) {
  bench_support::Content content;
  // Content makes only assets/ itself, and an ofstream does not create directories, so cut/ must
  // exist before the write. The path has to match the scene's playableAsset, cut/Bench.yaml.
  std::filesystem::create_directories(content.root / "assets" / "cut");
  std::ofstream(content.root / "assets" / "cut" / "Bench.yaml") << kTimeline;
  content.WriteScene("Bench", kCutsceneScene);
  engine::World world(engine::WorldOptions{content.root});
  engine::AddStandardSystems(world);
  world.Scenes().LoadSceneNow("Bench");
  world.Frame(1.0f / 60.0f);
  auto* director = world.Graph().Find("Director")->GetComponent<engine::PlayableDirector>();
  engine::TimelineSystem& timeline = *engine::TimelineSystem::Of(world);
  director->Play();
  // Read after Play, so allocations made by loading and starting the cutscene are not counted.
  const long before = bench_support::Allocations();
  for (auto _ : state) {
    // Calls the timeline's step alone, leaving physics, animators and the other systems out of the
    // timing.
    timeline.Animate(1.0f / 60.0f);
    // Rewinds shortly before the 10 s duration, so the cutscene keeps running however many
    // iterations are asked for. At 1/60 s a step, one pass takes about 594 iterations and covers
    // all the track clips and the camera cut at 5 s.
    if (director->Time() >= 9.9) director->SetTime(0.0);
  }
  state.counters["allocs/frame"] = static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items = frames of a 5-track cutscene");
}
BENCHMARK(BM_CutsceneFrame);

// InitFromGameManager is false because the scene has no GameManager; the two texts are wired by
// path instead. The dialogue needs its one sentence entry, since BM_TypeSentence overwrites that
// entry's text.
constexpr const char* kDialogueScene = R"(objects:
  - name: Dialogue
    components:
      - DialogueManager: {InitFromGameManager: false, nameText: Dialogue/Name, dialogueText: Dialogue/Text}
    children:
      - {name: Name, components: [Text: {}]}
      - {name: Text, components: [Text: {}]}
  - {name: Focus, components: [VirtualCamera: {priority: 0}]}
  - name: Talk
    components: [DialogueTrigger: {dialogues: {Focus: Focus, dialogue: [{sentences: x}]}}]
)";

// One iteration types a whole 200-character line: the start frame and 199 more.
void BM_TypeSentence(benchmark::State& state) {
  bench_support::Content content;
  content.WriteScene("Bench", kDialogueScene);
  engine::World world(engine::WorldOptions{content.root});
  engine::AddStandardSystems(world);
  world.Scenes().LoadSceneNow("Bench");
  world.Frame(1.0f / 60.0f);
  world.Frame(1.0f / 60.0f);
  auto* talk = world.Graph().Find("Talk")->GetComponent<game::DialogueTrigger>();
  // Set after loading and before the first trigger. front() is valid because the scene gives the
  // dialogue exactly one entry.
  talk->dialogues.dialogue.front().sentences = std::string(200, 'a');
  game::DialogueManager& manager = *game::DialogueManager::Instance(world);
  long typingAllocations = 0;
  for (auto _ : state) {
    talk->TriggerDialogue();
    // Taken after the trigger, so the allocations of opening the dialogue are left out; those of
    // the last character, which also writes the log, fall after the count is closed.
    const long before = bench_support::Allocations();
    for (int frame = 1; frame < 199; ++frame) world.Frame(1.0f / 60.0f);  // characters 2 to 199
    typingAllocations += bench_support::Allocations() - before;
    world.Frame(1.0f / 60.0f);  // the last character, written to the log
    // Checks that the trigger and 199 frames really finished the line, as the item count of 200
    // per iteration assumes.
    if (!manager.SentenceTyped()) state.SkipWithError("the line was not typed in 200 frames");
    // Moves past the only sentence, so that the next iteration triggers the talk anew.
    manager.DisplayNextSentence();
  }
  // Divides by 198, the frames run between the two counter reads, and not by 200: 396 allocations
  // in one iteration would show as 2 per character.
  state.counters["allocs/char"] = static_cast<double>(typingAllocations) / (198.0 * static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * 200);
  state.SetLabel("items = characters typed (whole frames)");
}
BENCHMARK(BM_TypeSentence);

}  // namespace
