// Actions: 20 standing doctors in actions with IK targets, in full frames, against the same 20
// doctors idle; and the action layer's per-frame work alone (the hub's tick list).
//
// Each acting doctor reaches for a wrist with both hands and a hand pose, carries a clipboard on
// its right hand bone and fades its head look-at, and (unless acting in place) glides to its
// spot, restarted when the two seconds of placement end, so that a placement is always running:
// three ticks a frame. A placed doctor's body is moved every frame, so physics keeps it awake,
// where an idle one falls asleep.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "BenchContent.h"
#include "engine/core/SceneGraph.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/SceneManager.h"
#include "engine/systems/StandardSystems.h"
#include "game/actions/ActionTrigger.h"
#include "game/hub/GameManager.h"

namespace {

constexpr int kCharacters = 20;

enum class Cast { Idle, Acting, ActingInPlace };

// Starts its trigger's action on the first frame and again whenever its placement has ended.
class Repeater : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<Repeater>&) {}

 protected:
  void Start() override { GetComponent<game::ActionTrigger>()->SetAction(); }
  void Update() override {
    if (auto* trigger = GetComponent<game::ActionTrigger>(); trigger->PlacementDone()) trigger->SetAction();
  }
};
REGISTER_COMPONENT(Repeater);

// The shipped doctor's assets, copied into the benchmark's content folder, whose root it returns.
std::filesystem::path WithDoctor(const bench_support::Content& content) {
  const auto shipped = std::filesystem::path(__FILE__).parent_path().parent_path() / "content/assets/characters/Doctor";
  std::filesystem::create_directories(content.root / "assets/characters/Doctor");
  for (const char* name : {"DoctorAnimator.yaml", "DoctorGrounder.yaml", "DoctorAvatar.yaml"}) {
    std::filesystem::copy_file(shipped / name, content.root / "assets/characters/Doctor" / name);
  }
  return content.root;
}

std::string Doctor(int i, float x, float z, Cast cast) {
  const bool acting = cast != Cast::Idle;
  const std::string name = "Doctor" + std::to_string(i);
  const std::string action = "Action" + std::to_string(i);
  std::ostringstream s;
  s << "  - name: " << name << "\n    layer: 8\n    transform: {position: [" << x << ", 0, " << z << "]}\n"
    << "    components:\n"
    << "      - Animator: {controller: characters/Doctor/DoctorAnimator.yaml, avatar: characters/Doctor/DoctorAvatar.yaml}\n"
    << "      - Rigidbody: {mass: 70, constraints: FreezeRotation}\n"
    << "      - CapsuleCollider: {radius: 0.3, height: 1.8, center: [0, 0.9, 0]}\n"
    << "      - CharacterController: {m_Grounder: characters/Doctor/DoctorGrounder.yaml, GroundMask: [Default],\n"
    << "                              ForwardMask: [9], ForwarCastHeight: 0.5, ForwarCastDistance: 0.6}\n";
  if (acting) {
    s << "      - HumanoidBehavior: {CharacterName: " << name << "}\n"
      << "      - FullBodyIK: {}\n"
      << "      - LookAtIK: {target: Camera}\n"
      << "      - LookAtIKHandler: {camera: Camera}\n";
  }
  s << "    children:\n      - name: Hand_R\n        transform: {position: [0.2, 0.9, 0.1]}\n"
    << (acting ? "        components: [HandPoser: {enabled: false}]\n" : "");
  if (!acting) return s.str();
  s << "  - name: " << action << "\n    transform: {position: [" << x + 0.5f << ", 0, " << z + 0.5f << "]}\n"
    << "    components:\n"
    << "      - ActionTrigger: {Behavior: " << name << ", ActionToPerform: CheckPulse"
    << (cast == Cast::Acting ? ", TeleportPosition: " + action : std::string()) << ", Lerp: true, Ik: " << action << ", AnimationEvents: " << action << "}\n"
    << "      - AnimationEventTriggers: {AnimationCallBacks: [{EventCallBack: PulseTaken}]}\n"
    << "      - StateIK: {Body: " << name << ", RightHand: " << action << "/Wrist, LeftHand: " << action << "/Wrist, RightHandPoser: "
    << name << "/Hand_R, RightHandPoseTransfrom: " << action << "/Pose}\n"
    << "      - Repeater: {}\n"
    << "    children: [{name: Wrist, transform: {position: [0, 0.9, 0.5]}}, {name: Pose}]\n"
    << "  - name: Clipboard" << i << "\n    components:\n      - StateIK: {Manual: false}\n"
    << "      - TransformPositionLerp: {m_Animator: " << name << ", MakeChild: true, BoneToFollow: RightHand, PositionOffset: [0, 0, 0.1]}\n";
  return s.str();
}

std::string Scene(Cast cast) {
  std::string text = "objects:\n  - name: Hub\n    components: [GameManager: {Player: Doctor0}]\n"
                     "  - name: Camera\n    transform: {position: [0, 3, -8]}\n    components: [Camera: {}]\n"
                     "  - name: Floor\n    transform: {position: [0, -0.5, 0]}\n"
                     "    components: [BoxCollider: {size: [200, 1, 200]}]\n";
  for (int i = 0; i < kCharacters; ++i) {
    text += Doctor(i, static_cast<float>(i % 5) * 6.0f, static_cast<float>(i / 5) * 6.0f, cast);
  }
  return text;
}

struct Level {
  bench_support::Content content;
  engine::World world;
  explicit Level(Cast cast) : world(engine::WorldOptions{WithDoctor(content)}) {
    content.WriteScene("Bench", Scene(cast));
    engine::AddStandardSystems(world);
    world.Scenes().LoadSceneNow("Bench");
    world.RunFrames(3);
  }
};

void FullFrames(benchmark::State& state, Cast cast) {
  Level level(cast);
  for (auto _ : state) level.world.RunFrames(1);
  state.SetItemsProcessed(state.iterations() * kCharacters);
}

void BM_TwentyActingCharactersFullFrames(benchmark::State& state) {
  FullFrames(state, Cast::Acting);
  state.SetLabel("items = characters x 1/60 s frames, 20 doctors in actions with IK targets, always being placed");
}
BENCHMARK(BM_TwentyActingCharactersFullFrames);

void BM_TwentyCharactersActingInPlaceFullFrames(benchmark::State& state) {
  FullFrames(state, Cast::ActingInPlace);
  state.SetLabel("items = characters x 1/60 s frames, 20 doctors in actions with IK targets, not placed");
}
BENCHMARK(BM_TwentyCharactersActingInPlaceFullFrames);

void BM_TwentyIdleCharactersFullFrames(benchmark::State& state) {
  FullFrames(state, Cast::Idle);
  state.SetLabel("items = characters x 1/60 s frames, the same 20 doctors without actions (the baseline)");
}
BENCHMARK(BM_TwentyIdleCharactersFullFrames);

// The hub's tick pass over the 60 ticks of 20 acting doctors, restarting placements as they end.
void BM_ActionLayerTicks(benchmark::State& state) {
  Level level(Cast::Acting);
  auto& hub = *level.world.Graph().FindObjectOfType<game::GameManager>();
  std::vector<game::ActionTrigger*> triggers = level.world.Graph().FindObjectsOfType<game::ActionTrigger>();
  for (auto _ : state) {
    hub.m_TickUpdate.Invoke();
    for (game::ActionTrigger* trigger : triggers) {
      if (trigger->PlacementDone()) trigger->SetAction();
    }
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
  state.SetLabel("items = characters x tick passes: placement, bone follower, look-at (goal <= 1 us per item)");
}
BENCHMARK(BM_ActionLayerTicks);

}  // namespace
