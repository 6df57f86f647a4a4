/*
 * Drives an Animator frame by frame in a small test world and checks its parameters, state
 * changes, events, root motion, bone lookup and the errors its assets give on loading. The fixture
 * writes one shared controller asset; Load then puts it on an object named Doc, and the tests
 * change parameters or start fades and advance time with Frames or Seconds. Three probe components
 * on the same object receive what the animator sends out. Expected values follow from the clip
 * lengths and speeds in the shared controller and from 60 frames a second, so changing either
 * shifts the numbers in several tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"
#include "engine/systems/StandardSystems.h"
#include "support/WorldFixture.h"

namespace {

using engine::Animator;
using engine::Vec3;

// Receives animation events and, when asked, the root motion.
class EventProbe : public engine::Component {
 public:
  std::vector<std::string> calls;
  void Step(const std::string& foot) { calls.push_back("Step " + foot); }
  void Ping() { calls.push_back("Ping"); }
  // The op names are what a clip event's function is matched against, so they have to equal Step
  // and Ping in the controller text. Step takes the event's parameter, Ping none.
  static void Reflect(engine::TypeBuilder<EventProbe>& t) {
    t.op("Step", &EventProbe::Step).op("Ping", &EventProbe::Ping);
  }
};
// Registration is what lets scene text create the component by name, as the extra line passed to
// Load does.
REGISTER_COMPONENT(EventProbe);

// Swaps its animator's controller from inside an animation event.
class Swapper : public engine::Component {
 public:
  engine::AssetRef<engine::AnimatorController> next;
  void Swap(const std::string&) { GetComponent<Animator>()->SetController(next); }
  // Swap is registered under the name Step, so the walk clip's own event at 0.5 s triggers it
  // while the animator is updating.
  static void Reflect(engine::TypeBuilder<Swapper>& t) { t.field("next", &Swapper::next).op("Step", &Swapper::Swap); }
};
REGISTER_COMPONENT(Swapper);

// Takes the root motion for itself: with this component beside the animator, the object stays
// where it is and the movement is only summed up here.
class MotionTaker : public engine::Component {
 public:
  Vec3 total{0.0f};
  int calls = 0;
  void OnAnimatorMove() override {
    total += GetComponent<Animator>()->DeltaPosition();
    ++calls;
  }
  static void Reflect(engine::TypeBuilder<MotionTaker>&) {}
};
REGISTER_COMPONENT(MotionTaker);

// Tests compute with these numbers. Walk lasts 1 s, moves 2 m/s along z and fires Step at 0.5 s;
// Run moves 4 m/s. Move blends the two by Speed, from 0 for pure Walk to 1 for pure Run. Wave does
// not loop, holds Busy at 1 while it is the state, and returns to Idle at its end.
constexpr std::string_view kController = R"(AnimatorController:
  parameters:
    - {name: Speed, type: Float}
    - {name: Go, type: Trigger}
    - {name: Busy, type: Bool}
  clips:
    - {name: Idle, length: 1}
    - {name: Walk, length: 1, velocity: [0, 0, 2], events: [{time: 0.5, function: Step, parameter: left}]}
    - {name: Run, length: 0.5, velocity: [0, 0, 4], turnRate: 90}
    - {name: Wave, length: 1, loop: false, events: [{time: 0.25, function: Ping}]}
  layers:
    - name: Base Layer
      defaultState: Idle
      states:
        - {name: Idle, clip: Idle}
        - {name: Walk, clip: Walk}
        - name: Move
          blend: {parameterX: Speed, motions: [{clip: Walk, position: [0, 0]}, {clip: Run, position: [1, 0]}]}
        - name: Wave
          clip: Wave
          callbacks: [{on: Enter, parameter: Busy, value: 1}, {on: Exit, parameter: Busy, value: 0}]
      transitions:
        - {from: Idle, to: Wave, duration: 0, conditions: [{parameter: Go, mode: If}]}
        - {from: Wave, to: Idle, duration: 0, hasExitTime: true, exitTime: 1}
)";

class AnimatorTest : public testing_support::WorldFixture {
 protected:
  // The asset has to be written before a scene that names it is loaded, so it is done here, ahead
  // of every test body.
  AnimatorTest() {
    engine::AddStandardSystems(World());
    WriteAsset("anim/Test.yaml", kController);
  }

  int Mentions(std::string_view text) const {
    int n = 0;
    // The comparison adds 1 for each entry whose message contains the text, so this counts
    // entries, not occurrences within one message.
    for (const auto& e : log_.Entries()) n += e.message.find(text) != std::string::npos;
    return n;
  }

  // The extra text lands directly after the Animator in the component list, so it needs six spaces
  // of indent, a leading dash and a final line break. After a second call in the same test, use
  // the reference that call returns.
  Animator& Load(std::string_view extra = "", bool rootMotion = true) {
    LoadScene("A", std::string("objects:\n  - name: Doc\n    components:\n      - Animator: {controller: anim/Test.yaml, applyRootMotion: ") +
                       (rootMotion ? "true" : "false") + "}\n" + std::string(extra));
    return *Object("Doc").GetComponent<Animator>();
  }
};

TEST_F(AnimatorTest, DampedFloatApproachesCriticallyAndUndampedSetsAtOnce) {
  Animator& a = Load();
  float previous = 0.0f;
  // 30 steps of 1/60 s make 0.5 s. Each step must rise strictly and stay at or below 1, so both an
  // overshoot and a value that stalls on the way fail.
  for (int i = 0; i < 30; ++i) {
    a.SetFloat("Speed", 1.0f, 0.1f, 1.0f / 60.0f);
    const float v = a.GetFloat("Speed");
    EXPECT_GT(v, previous);  // never overshoots back down
    EXPECT_LE(v, 1.0f);
    previous = v;
  }
  EXPECT_NEAR(previous, 1.0f, 0.01f);  // half a second is five damp times
  a.SetFloat("Speed", 0.25f);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.25f);
  EXPECT_FLOAT_EQ(a.GetFloat("Missing"), 0.0f);
  EXPECT_EQ(Mentions("no parameter 'Missing'"), 1);
  // The second read must not log again: the count stays at 1.
  a.GetFloat("Missing");
  EXPECT_EQ(Mentions("no parameter 'Missing'"), 1);  // once per animator
}

// Without a controller there is nothing to warn about: reads give 0 / false and writes do nothing,
// silently, however often; a controller given back starts from its defaults.
TEST_F(AnimatorTest, WithoutAControllerParametersAreSilentlyIgnored) {
  Animator& a = Load();
  a.SetFloat("Speed", 0.5f);
  const engine::AssetRef<engine::AnimatorController> controller = a.ControllerRef();
  a.SetController({});
  // Drops what loading and the swap may have logged, so the check below sees only messages from
  // the calls made without a controller.
  log_.Clear();
  for (int i = 0; i < 3; ++i) {
    a.SetFloat("Speed", 1.0f, 0.1f, 1.0f / 60.0f);
    a.SetBool("Busy", true);
    a.SetInteger("Count", 2);
    a.SetTrigger("Go");
    EXPECT_FALSE(a.GetBool("Busy"));
    EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
  }
  Frames(2);
  // front() is evaluated only when the check fails, when there is at least one entry; on an empty
  // log it is never reached.
  EXPECT_TRUE(log_.Entries().empty()) << log_.Entries().front().message;
  a.SetController(controller);
  // Speed was 0.5 before the controller was taken away, so 0 shows that the old value was not
  // kept.
  EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
  a.GetBool("Missing");
  EXPECT_EQ(Mentions("no parameter 'Missing' of that type in 'anim/Test.yaml'"), 1) << "with a controller, unknown names still warn";
}

TEST_F(AnimatorTest, CrossFadeInFixedTimeSwitchesAfterItsDurationAndIsNotRestarted) {
  Animator& a = Load();
  Frames(1);
  // The last argument is the start offset in seconds. Walk is 1 s long, so 0.25 s is also a
  // normalized time of 0.25, readable at once, before any frame has run.
  a.CrossFadeInFixedTime("Walk", 0.1f, 0, 0.25f);
  EXPECT_TRUE(a.IsInTransition(0));
  EXPECT_EQ(a.GetNextAnimatorStateInfo(0).name, "Walk");
  EXPECT_NEAR(a.GetNextAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
  Frames(3);
  a.CrossFadeInFixedTime("Walk", 0.1f);  // already the destination: ignored
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "Idle");
  Frames(4);  // 7 frames > 0.1 s
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "Walk");
  // All 7 frames count, so Walk already advances during the fade: 0.25 + 7/60 is about 0.367. Had
  // the second call restarted it without an offset, the result would be 4/60, about 0.067.
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f + 7.0f / 60.0f, 1e-4f);
  a.CrossFadeInFixedTime("Nowhere", 0.1f);
  EXPECT_EQ(Mentions("no state 'Nowhere'"), 1);
}

TEST_F(AnimatorTest, TriggerTransitionCallbacksAndExitTime) {
  Animator& a = Load();
  Frames(1);
  a.SetTrigger("Go");
  Frames(1);
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "Wave");
  EXPECT_TRUE(a.GetBool("Busy"));  // enter callback
  Frames(1);
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "Wave");  // the trigger was used up
  // With the frame before, that is 61 frames since Wave was seen to begin, just over the 1 s at
  // which its exit time of 1 is reached.
  Frames(60);
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "Idle");  // exit time reached
  EXPECT_FALSE(a.GetBool("Busy"));                           // exit callback
}

TEST_F(AnimatorTest, EventsReachComponentsOncePerPassOfTheirTime) {
  Animator& a = Load("      - EventProbe: {}\n");
  auto& probe = *Object("Doc").GetComponent<EventProbe>();
  a.CrossFadeInFixedTime("Walk", 0.0f);
  // In 2.1 s the event time is passed at 0.5 s and 1.5 s; the next would be at 2.5 s.
  Seconds(2.1);  // the walk loops twice past 0.5 s
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Step left", "Step left"}));
  a.CrossFadeInFixedTime("Wave", 0.0f);
  // Wave passes 0.25 s once and goes back to Idle after 1 s. Idle has no events, so the total ends
  // at two steps and one ping.
  Seconds(2.0);  // no loop: once
  EXPECT_EQ(probe.calls.back(), "Ping");
  EXPECT_EQ(probe.calls.size(), 3u);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOrGoesToTheTakingComponent) {
  Animator& a = Load();
  // A yaw of 90 degrees turns the clip's z velocity onto world x, which shows that the motion
  // follows the object's heading.
  Object("Doc").GetTransform().SetEulerAngles({0, 90, 0});
  a.CrossFadeInFixedTime("Walk", 0.0f);
  Seconds(1.0);
  // The tolerance of 0.05 leaves room for one frame more or less, which is 2/60, about 0.033 m.
  EXPECT_NEAR(Object("Doc").GetTransform().Position().x, 2.0f, 0.05f);  // 2 m/s along its forward (+X)
  EXPECT_NEAR(Object("Doc").GetTransform().Position().z, 0.0f, 1e-4f);

  Animator& b = Load("      - MotionTaker: {}\n");
  b.CrossFadeInFixedTime("Move", 0.0f);
  b.SetFloat("Speed", 0.5f);  // halfway between walk (2 m/s) and run (4 m/s)
  Seconds(1.0);
  auto& taker = *Object("Doc").GetComponent<MotionTaker>();
  EXPECT_GT(taker.calls, 50);
  // Halfway between 2 and 4 m/s is 3 m/s, so one second adds up to 3 m.
  EXPECT_NEAR(taker.total.z, 3.0f, 0.1f);
  EXPECT_NEAR(Object("Doc").GetTransform().Position().z, 0.0f, 1e-5f);  // the taker did not move it
}

TEST_F(AnimatorTest, SwappingTheControllerRestartsItEvenFromInsideItsOwnEvent) {
  WriteAsset("anim/Other.yaml", R"(AnimatorController:
  parameters: [{name: Mood, type: Int, default: 2}]
  clips: [{name: Sit, length: 1}]
  layers: [{name: Base, states: [{name: Sitting, clip: Sit}]}]
)");
  Animator& a = Load("      - Swapper: {next: anim/Other.yaml}\n");
  // The reference carries a path and no loaded avatar. That is enough here, because only the path
  // is compared after the swap, to show that changing the controller leaves the avatar alone.
  a.SetAvatar(engine::AssetRef<engine::Avatar>("anim/Nurse.yaml", nullptr));
  a.CrossFadeInFixedTime("Walk", 0.0f);
  Seconds(0.6);  // the walk's step event swaps the controller mid-update
  // Layer name and Mood exist only in the new controller, so both checks fail if the old one is
  // still in use. Mood reads its default of 2.
  EXPECT_EQ(a.Controller()->layers[0].name, "Base");
  EXPECT_EQ(a.GetInteger("Mood"), 2);
  EXPECT_EQ(a.GetAvatar().Path(), "anim/Nurse.yaml");
  Frames(2);
  // The new layer names no default state; the animator is expected in its only one, with time
  // running.
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "Sitting");
  EXPECT_GT(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, ControllerErrorsNameTheAssetLine) {
  WriteAsset("anim/Bad.yaml", R"(AnimatorController:
  clips: [{name: Idle}]
  layers:
    - states:
        - {name: Idle, clip: Idel}
      transitions:
        - {to: Idle, conditions: [{parameter: Nope}]}
)");
  const auto problems = LoadProblems("objects:\n  - name: Doc\n    components: [Animator: {controller: anim/Bad.yaml}]\n");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("Bad.yaml:5: "), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("no clip named 'Idel'"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("Bad.yaml:7: "), std::string::npos) << problems[1];
}

// Values that load as numbers but no clip or condition can act on: each refused at its line.
TEST_F(AnimatorTest, UnusableClipTimesAndConditionModesAreRefusedAtTheirLine) {
  struct Case {
    std::string clip;       // the controller's one clip, named Idle
    std::string condition;  // of a transition to Idle; parameters F (Float), B (Bool), T (Trigger), I (Int)
    std::string reason;
  };
  // Each case spoils one half and keeps the other valid, so exactly one problem is expected. A
  // reason is searched for as part of the message, which is why some are cut short.
  const std::vector<Case> cases = {
      {"{name: Idle, length: 1e-30}", "{parameter: B}", "clip length must be between 0.001 and 86400 seconds"},
      {"{name: Idle, length: 1e38}", "{parameter: B}", "clip length must be between 0.001 and 86400 seconds"},
      {"{name: Idle, length: 2, events: [{time: 1e30, function: Step}]}", "{parameter: B}",
       "event time must be within the clip (0 to 2 s), or it never fires"},
      {"{name: Idle, length: 2, events: [{time: -0.5, function: Step}]}", "{parameter: B}", "event time must be within"},
      {"{name: Idle}", "{parameter: B, mode: Greater, threshold: 0.5}",
       "parameter 'B' is a Bool; test it with If or IfNot, not Greater"},
      {"{name: Idle}", "{parameter: T, mode: IfNot}", "parameter 'T' is a Trigger; test it with If, not IfNot"},
      {"{name: Idle}", "{parameter: F, mode: If}", "parameter 'F' is a Float; test it with Greater or Less, not If"},
      {"{name: Idle}", "{parameter: F, mode: Equals}", "parameter 'F' is a Float; test it with Greater or Less"},
      {"{name: Idle}", "{parameter: I, mode: IfNot}", "parameter 'I' is an Int; test it with Greater, Less, Equals"},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string file = "anim/Bad" + std::to_string(index++) + ".yaml";
    WriteAsset(file, "AnimatorController:\n"
                     "  parameters: [{name: F, type: Float}, {name: B, type: Bool}, {name: T, type: Trigger}, {name: I, type: Int}]\n"
                     "  clips: [" + c.clip + "]\n"
                     "  layers:\n"
                     "    - states: [{name: Idle, clip: Idle}]\n"
                     "      transitions: [{to: Idle, conditions: [" + c.condition + "]}]\n");
    const auto problems =
        LoadProblems("objects:\n  - name: Doc\n    components: [Animator: {controller: " + file + "}]\n");
    ASSERT_EQ(problems.size(), 1u) << c.clip << " " << c.condition;
    const std::string line = c.reason.starts_with("parameter") ? ":6: " : ":3: ";
    EXPECT_NE(problems[0].find(file + line), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.reason), std::string::npos) << problems[0];
  }
}

// Two models under one character, as character selection keeps them: the bone is the active
// model's, and switching models (with the same avatar) finds the other one's.
TEST_F(AnimatorTest, BonesAreTheAvatarsTransformsAmongTheActiveModel) {
  // Hand_R exists in both models below, at different depths; Skull exists in neither, and LeftHand
  // is left out of the map.
  WriteAsset("anim/Avatar.yaml", "Avatar:\n  bones: [{bone: RightHand, transform: Hand_R}, {bone: Head, transform: Skull}]\n");
  LoadScene("B", R"(objects:
  - name: Doc
    components: [Animator: {avatar: anim/Avatar.yaml}]
    children:
      - name: Old
        active: false
        children: [{name: Hand_R}]
      - name: New
        children: [{name: Spine, children: [{name: Hand_R}]}]
)");
  Animator& a = *Object("Doc").GetComponent<Animator>();
  EXPECT_EQ(a.GetBoneTransform(engine::HumanBodyBones::RightHand), &Object("Doc/New/Spine/Hand_R").GetTransform());
  EXPECT_EQ(a.GetBoneTransform(engine::HumanBodyBones::LeftHand), nullptr) << "not mapped";
  // No avatar is set again after the switch, so the lookup has to notice by itself that the
  // transform found earlier is no longer the active one.
  Object("Doc/New").SetActive(false);
  Object("Doc/Old").SetActive(true);
  EXPECT_EQ(a.GetBoneTransform(engine::HumanBodyBones::RightHand), &Object("Doc/Old/Hand_R").GetTransform());

  EXPECT_EQ(a.GetBoneTransform(engine::HumanBodyBones::Head), nullptr) << "mapped to a name the model lacks";
  EXPECT_EQ(a.GetBoneTransform(engine::HumanBodyBones::Head), nullptr);
  // Head was looked up twice above, yet the message may appear once.
  EXPECT_EQ(log_.Count("Animator: avatar 'anim/Avatar.yaml' maps Head to 'Skull', which is not among the object's "
                       "active transforms"),
            1)
      << "warned once";
  a.SetAvatar({});
  EXPECT_EQ(a.GetBoneTransform(engine::HumanBodyBones::RightHand), nullptr);
}

TEST_F(AnimatorTest, AvatarErrorsNameTheAssetLine) {
  WriteAsset("anim/Bad.yaml", "Avatar:\n  bones:\n    - {bone: Head, transform: H}\n    - {bone: Head, transform: H2}\n    - {bone: Hed, transform: X}\n");
  const auto problems = LoadProblems("objects:\n  - name: Doc\n    components: [Animator: {avatar: anim/Bad.yaml}]\n");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("Bad.yaml:5: "), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("found 'Hed' (did you mean 'Head'?)"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("Bad.yaml:4: bone 'Head' is mapped twice"), std::string::npos) << problems[1];
}

}  // namespace
