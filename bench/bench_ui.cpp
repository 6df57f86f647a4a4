// The UI step that runs every frame: playing tweens and scroll rectangles at rest.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "BenchContent.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"

namespace {

// Runs the UI step over state.range(0) copies of `object` (YAML of one object; "{i}" is its number).
void StepUi(benchmark::State& state, const std::string& object) {
  // Scene, world and UI system are built once per run, before the timed loop, so their cost stays
  // out of the result.
  bench_support::Content content;
  std::string scene = "objects:\n";
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    std::string copy = object;
    // The search starts from the front after each replacement and ends because the digits put in
    // never contain "{i}". For i = 7, "Pager {i}/Content" becomes "Pager 7/Content".
    for (size_t at = copy.find("{i}"); at != std::string::npos; at = copy.find("{i}")) copy.replace(at, 3, std::to_string(i));
    scene += copy;
  }
  content.WriteScene("Bench", scene);
  engine::World world(engine::WorldOptions{content.root});
  engine::UISystem& ui = world.AddSystem<engine::UISystem>(world.GetTime());
  world.Scenes().LoadSceneNow("Bench");
  world.Frame(1.0f / 60.0f);  // autoPlay tweens start here
  engine::Time& time = world.GetTime();
  for (auto _ : state) {
    // The loop moves the clock and calls the UI system directly instead of world.Frame, so the
    // rest of a frame is not measured.
    time.BeginFrame(1.0f / 60.0f);
    ui.AfterLateUpdate(time.DeltaTime());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_PlayingTweens(benchmark::State& state) {
  StepUi(state, R"(
  - name: Panel {i}
    components:
      - CanvasGroup: {}
      - Tween: {id: Fade, from: 0, to: 1, duration: 0.7, ease: InOutSine, loops: -1, loopType: Yoyo}
)");
  state.SetLabel("items = tweens advanced");
}
BENCHMARK(BM_PlayingTweens)->Arg(100)->Arg(1000);

void BM_ScrollRectsAtRest(benchmark::State& state) {
  // The content is 900 wide in a rect 300 wide, yet no input is scripted to drag it. The number in
  // the path ties each ScrollRect to its own child.
  StepUi(state, R"(
  - name: Pager {i}
    components:
      - RectTransform: {sizeDelta: [300, 200]}
      - ScrollRect: {content: Pager {i}/Content}
    children:
      - name: Content
        components: [RectTransform: {sizeDelta: [900, 200]}]
)");
  state.SetLabel("items = scroll rects stepped");
}
BENCHMARK(BM_ScrollRectsAtRest)->Arg(10)->Arg(100);

}  // namespace
