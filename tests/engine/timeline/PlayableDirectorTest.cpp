/*
 * Plays one timeline with five tracks against a small scene and checks what each track does to its
 * bound object over time. The fixture adds the engine systems, writes the asset and loads the
 * scene, whose director names that asset and binds tracks to objects by name. Tests then call Play
 * and move time on with Frames or Seconds, so their expected values follow from the key and clip
 * times in kTimeline. The last test writes faulty timelines instead and checks the reasons given
 * when a scene uses them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/reflect/Reflection.h"
#include "engine/systems/StandardSystems.h"
#include "engine/timeline/PlayableDirector.h"
#include "support/WorldFixture.h"

namespace {

using engine::DirectorState;
using engine::PlayableDirector;
using engine::Vec3;

// Times are in seconds. Actor moves 4 units and turns 90 degrees in the first second, then holds.
// Walker and Bare have the same clip and destination, but Walker's eases in over one second and so
// gains weight slowly.
constexpr std::string_view kTimeline = R"(TimelineAsset:
  duration: 2
  tracks:
    - name: Actor
      kind: Animation
      keys: [{time: 0, position: [0, 0, 0]}, {time: 1, position: [4, 0, 0], rotation: [0, 90, 0]}]
    - name: Camera
      kind: Camera
      clips: [{start: 0.5, end: 1.5, camera: Cams/Close}]
    - name: Shown
      kind: Activation
      clips: [{start: 0, end: 1}]
    - name: Walker
      kind: AgentControl
      clips: [{start: 0, end: 2, easeIn: 1, destination: Goal}]
    - name: Bare
      kind: AgentControl
      clips: [{start: 0, end: 2, destination: Goal}]
)";

// Shown starts inactive, so the Activation track has something to change. Walker has its agent on
// a child and a TargetProbe on itself, while Bare has just an agent, which gives the agent track
// two kinds of target. Close lies below Director, where the clip's path Cams/Close leads.
constexpr std::string_view kScene = R"(objects:
  - name: Director
    components:
      - PlayableDirector:
          playableAsset: cut/Test.yaml
          bindings:
            - {track: Actor, object: Actor}
            - {track: Camera, object: Brain}
            - {track: Shown, object: Shown}
            - {track: Walker, object: Walker}
            - {track: Bare, object: Bare}
    children:
      - name: Cams
        children:
          - name: Close
            components: [VirtualCamera: {priority: 3}]
  - name: Brain
    components: [CameraBrain: {}]
  - name: Actor
  - name: Other
  - name: Shown
    active: false
  - name: Walker
    components: [TargetProbe: {}]
    children:
      - name: Agent
        components: [NavMeshAgent: {}]
  - name: Bare
    components: [NavMeshAgent: {}]
  - name: Goal
    transform: {position: [7, 0, 7]}
  - name: Floor
    transform: {position: [0, -0.5, 0]}
    components: [BoxCollider: {size: [20, 1, 20]}]
)";

// Stands in for the game's NPC controller: the agent track hands it its destinations.
class TargetProbe : public engine::Component {
 public:
  void SetTarget(engine::Transform* target) {
    last = target;
    ++calls;
  }
  engine::Transform* last = nullptr;
  int calls = 0;
  // Registers the method under the name "SetTarget", so that it can be called through reflection
  // without the caller knowing this type.
  static void Reflect(engine::TypeBuilder<TargetProbe>& t) { t.op("SetTarget", &TargetProbe::SetTarget); }
};
REGISTER_COMPONENT(TargetProbe);

class PlayableDirectorTest : public testing_support::WorldFixture {
 protected:
  // The asset is written before the scene is loaded, because the scene's director refers to it.
  // The pointers are taken last and stay good while the loaded scene lives.
  PlayableDirectorTest() {
    engine::AddStandardSystems(World());
    engine::NavigationSystem::Of(World())->SetBuilds(engine::NavigationSystem::Builds::Awaited);
    WriteAsset("cut/Test.yaml", kTimeline);
    LoadScene("Cut", kScene);
    director = Object("Director").GetComponent<PlayableDirector>();
    close = Object("Director/Cams/Close").GetComponent<engine::VirtualCamera>();
  }

  PlayableDirector* director = nullptr;
  engine::VirtualCamera* close = nullptr;
};

TEST_F(PlayableDirectorTest, PlaysEveryTrackKindAndStopsAtItsEnd) {
  engine::GameObject* shown = &Object("Shown");
  EXPECT_EQ(director->Outputs().size(), 5u);
  director->Play();
  EXPECT_EQ(director->State(), DirectorState::Playing);
  Frames(1);  // the frame of Play is evaluated at 0
  EXPECT_DOUBLE_EQ(director->Time(), 0.0);
  EXPECT_TRUE(shown->ActiveSelf());
  // The camera clip starts at 0.5, so at time 0 the camera still has the priority from the scene.
  EXPECT_EQ(close->Priority(), 3);

  // Brings the time to about 0.6, inside the camera clip (0.5 to 1.5), which raises the camera to
  // the live priority.
  Seconds(0.6);
  EXPECT_EQ(close->Priority(), engine::TimelineAsset::kLivePriority);
  EXPECT_TRUE(Object("Brain").GetComponent<engine::CameraBrain>()->DefaultBlend().IsCut());
  const Vec3 actor = Object("Actor").GetTransform().Position();
  // Between the keys x runs evenly from 0 to 4 in one second, so it is 4 times the time: about 2.4
  // at 0.6. Using the director's own time keeps frame rounding out of the check.
  EXPECT_NEAR(actor.x, 4.0f * static_cast<float>(director->Time()), 1e-3f);

  Seconds(0.6);  // past the activation clip and the last key
  EXPECT_FALSE(shown->ActiveSelf());
  EXPECT_NEAR(Object("Actor").GetTransform().Position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(Object("Actor").GetTransform().EulerAngles().y, 90.0f, 1e-3f);

  // In all about 2.2 seconds have passed, more than the duration of 2; the time stops at exactly 2
  // and doesn't run past it.
  Seconds(1.0);
  EXPECT_EQ(director->State(), DirectorState::Stopped);
  EXPECT_DOUBLE_EQ(director->Time(), 2.0);
  EXPECT_EQ(close->Priority(), 3);  // the cutscene camera drops back
}

TEST_F(PlayableDirectorTest, SetTimeNearTheEndFinishesFromThere) {
  director->Play();
  Frames(2);
  director->SetTime(director->Duration() - 0.1);
  // The first frame after SetTime evaluates at the set time, 2 - 0.1 = 1.9, without adding the
  // frame's own step. The 0.2 seconds that follow cover the remaining 0.1.
  Frames(1);
  EXPECT_NEAR(director->Time(), 1.9, 1e-9);  // evaluated where it was set
  EXPECT_EQ(director->State(), DirectorState::Playing);
  Seconds(0.2);
  EXPECT_EQ(director->State(), DirectorState::Stopped);
}

TEST_F(PlayableDirectorTest, AgentsAreSentOncePerPlayWhenTheirClipWeighsOverHalf) {
  auto* controller = Object("Walker").GetComponent<TargetProbe>();
  auto* bare = Object("Bare").GetComponent<engine::NavMeshAgent>();
  engine::Transform& goal = Object("Goal").GetTransform();
  director->Play();
  // Walker's clip eases in over one second, so its weight at 0.4 is 0.4, under the half that is
  // needed to send. After another 0.2 seconds it is about 0.6 and the target is sent.
  Seconds(0.4);  // weight 0.4
  EXPECT_EQ(controller->calls, 0);
  EXPECT_EQ(bare->Destination(), Vec3(7, 0, 7)) << "no eases: weight 1 from the start";
  Seconds(0.2);
  EXPECT_EQ(controller->calls, 1);
  // The probe receives the Goal's Transform itself, while the bare agent is given a position.
  EXPECT_EQ(controller->last, &goal);
  Seconds(0.5);
  EXPECT_EQ(controller->calls, 1) << "once, not every frame";
  // Moving the goal makes the second sending visible: Bare would still show (7, 0, 7) if the new
  // play hadn't sent it again.
  goal.SetPosition({1, 0, 1});
  director->Play();  // a new play clears the sent flags
  Seconds(0.7);
  EXPECT_EQ(controller->calls, 2);
  EXPECT_EQ(bare->Destination(), Vec3(1, 0, 1));
}

TEST_F(PlayableDirectorTest, RebindingAtRunTimeMovesTheTrackToTheNewObject) {
  director->Play();
  Seconds(0.25);
  director->SetBinding("Actor", &Object("Other"));
  EXPECT_EQ(director->GetBinding("Actor"), &Object("Other"));
  // Taken after the rebinding, so the exact comparison below shows that the track no longer writes
  // to Actor at all.
  const Vec3 left = Object("Actor").GetTransform().Position();
  Seconds(0.25);
  EXPECT_EQ(Object("Actor").GetTransform().Position(), left);
  // Other starts at x 0 and isn't moved by anything else in the scene, so a positive x must come
  // from the track.
  EXPECT_GT(Object("Other").GetTransform().Position().x, 0.0f);
  // Null is a valid binding and clears the track's object, even during play.
  director->SetBinding("Camera", nullptr);
  EXPECT_EQ(director->GetBinding("Camera"), nullptr);
}

TEST_F(PlayableDirectorTest, BadTimelinesAreRefusedWithTheirReason) {
  struct Case {
    std::string asset;
    std::string reason;
  };
  // Each timeline breaks one rule, and the reason is a part of the message, not the whole. A clip
  // from 1 to 1 has no length, for example, and keys at 1 and then 0 run backwards.
  const std::vector<Case> cases = {
      {"duration: 0\n  tracks: []", "duration must be above 0"},
      {"tracks: [{name: A, kind: Activation, clips: [{start: 1, end: 1}]}]", "must end after it starts"},
      {"tracks: [{name: A, kind: Camera, clips: [{start: 0, end: 1}]}]", "needs a camera"},
      {"tracks: [{name: A, kind: AgentControl, clips: [{start: 0, end: 1}]}]", "needs a destination"},
      {"tracks: [{name: A, kind: Animation, keys: [{time: 1}, {time: 0}]}]", "ascending time"},
      {"tracks: [{name: A}, {name: A}]", "two tracks are named 'A'"},
      {"tracks: [{kind: Activation}]", "needs a name"},
  };
  int index = 0;
  for (const Case& c : cases) {
    // One file per case: an asset is read once per world.
    const std::string file = "cut/Bad" + std::to_string(index++) + ".yaml";
    // The two spaces put the first line of the case under TimelineAsset; the case with a second
    // line brings its own two spaces to stay level with it.
    WriteAsset(file, "TimelineAsset:\n  " + c.asset + "\n");
    const std::vector<std::string> problems =
        LoadProblems("objects:\n  - name: D\n    components: [PlayableDirector: {playableAsset: " + file + "}]\n");
    // Ends the test if no problem was reported, since front() on an empty vector is undefined.
    ASSERT_FALSE(problems.empty()) << c.asset;
    EXPECT_NE(problems.front().find(c.reason), std::string::npos) << problems.front();
    // The problem must name the timeline file, though it came up while loading the scene that
    // refers to it.
    EXPECT_NE(problems.front().find(file), std::string::npos) << problems.front();
  }
}

}  // namespace
