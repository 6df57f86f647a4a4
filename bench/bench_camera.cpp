// The camera rig's step that runs every frame: a brain, a free-look camera orbiting a target
// under look input, and more virtual cameras below it, one of them looking at the target.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchContent.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/SceneManager.h"

namespace {

// state.range(0) virtual cameras in all, the free-look one included.
std::string RigScene(int cameras) {
  std::string scene = R"(objects:
  - name: Target
  - name: Main Camera
    components:
      - Camera: {}
      - CameraBrain: {defaultBlend: {style: EaseInOut, time: 2}}
      - ImpulseSource: {}
  - name: Free Look
    components:
      - FreeLookCamera: {priority: 10, follow: Target, xAxis: {inputValue: 0.5}, yAxis: {inputValue: 0.1}}
)";
  for (int i = 1; i < cameras; ++i) {
    scene += "  - name: Camera " + std::to_string(i) + "\n    transform: {position: [" + std::to_string(i) +
             ", 3, 0]}\n    components: [VirtualCamera: {priority: " + std::to_string(i % 5) + ", lookAt: Target}]\n";
  }
  return scene;
}

// `blending`: a blend is kept running (the live camera changes back and forth every second).
void StepRig(benchmark::State& state, bool blending) {
  bench_support::Content content;
  const int cameras = static_cast<int>(state.range(0));
  content.WriteScene("Bench", RigScene(cameras));
  engine::World world(engine::WorldOptions{content.root});
  engine::CameraRig& rig = world.AddSystem<engine::CameraRig>(world);
  world.Scenes().LoadSceneNow("Bench");
  world.Frame(1.0f / 60.0f);
  engine::Transform& target = world.Graph().Find("Target")->GetTransform();
  engine::GameObject* rival = cameras > 1 ? world.Graph().Find("Camera 1") : nullptr;
  if (rival) rival->GetComponent<engine::VirtualCamera>()->SetPriority(20);
  engine::Time& time = world.GetTime();
  int64_t frame = 0;
  for (auto _ : state) {
    time.BeginFrame(1.0f / 60.0f);
    target.SetPosition({0.0f, 0.0f, static_cast<float>(++frame % 600) * 0.01f});
    if (blending && rival && frame % 60 == 0) rival->SetActive(!rival->ActiveSelf());
    rig.AfterLateUpdate(time.DeltaTime());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items = rig steps (frames)");
}

void BM_RigStep(benchmark::State& state) { StepRig(state, false); }
BENCHMARK(BM_RigStep)->Arg(1)->Arg(4)->Arg(16);

void BM_RigStepBlending(benchmark::State& state) { StepRig(state, true); }
BENCHMARK(BM_RigStepBlending)->Arg(4)->Arg(16);

}  // namespace
