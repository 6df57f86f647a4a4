// Scripted input: a script of many axis steps played over a few seconds of frames. A poll should
// cost about the steps falling due in it, not all the steps in the script.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/inputscript/ScriptedInput.h"

namespace {

using Moment = engine::ScriptedInput::Moment;

// `state.range(0)` axis steps spread over 3 s, alternating between two values, as a recording of
// a stick waved about gives; 180 frames of 1/60 s read them.
void BM_ScriptedAxisSteps(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    engine::Input input;
    auto& script = input.AddSource(std::make_unique<engine::ScriptedInput>());
    for (int i = 0; i < steps; ++i) {
      script.HoldAxis("Horizontal", i % 2 ? 0.5f : -0.5f, Moment::Seconds(3.0 * i / steps), Moment::Never());
    }
    float sum = 0.0f;
    for (int frame = 1; frame <= 180; ++frame) {
      input.BeginFrame(frame, frame / 60.0);
      sum += input.GetAxis("Horizontal");
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetComplexityN(steps);
}
BENCHMARK(BM_ScriptedAxisSteps)->Arg(1000)->Arg(10000)->Arg(30000)->Complexity();

}  // namespace
