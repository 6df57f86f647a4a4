/*
 * Writes scene and prefab YAML, loads it and checks the resulting objects, or the reported
 * problems when the text is invalid. Loading fills fields and resolves references before Awake
 * runs, and a rejected scene leaves the graph as it was. Recorder components log their hooks and
 * pings to one shared list, so tests clear it just before the step they measure. Copies come from
 * prefab entries in a scene, from an asset path at run time or from a live object.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentNode.h"
#include "engine/core/SceneGraph.h"
#include "engine/scene/SceneLoader.h"
#include "engine/reflect/Reflection.h"
#include "support/BadContentCases.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::Recorder;

class SceneLoadTest : public testing_support::WorldFixture {};

TEST_F(SceneLoadTest, FieldsAndReferencesAreFilledBeforeAnyHookRuns) {
  struct Probe : engine::Component {
    engine::Ref<engine::Transform> Target;
    // The scene gives an object's name here, Late, and the loader picks the Recorder on that
    // object.
    engine::Ref<Recorder> Other;
    std::vector<engine::Ref<engine::GameObject>> Items;
    engine::Vec3 Offset{0};
    bool seenInAwake = false;
    // Captures the state at the moment of Awake, since a check after the load couldn't tell early
    // filling from late. The size test comes before Items[1] so that a short list gives false
    // instead of reading out of range.
    void Awake() override { seenInAwake = Target && Other && Items.size() == 2 && Items[1]; }
    static void Reflect(engine::TypeBuilder<Probe>& t) {
      t.field("Target", &Probe::Target).field("Other", &Probe::Other).field("Items", &Probe::Items).field("Offset", &Probe::Offset);
    }
  };
  // The static registers the type once, even when the test body is repeated in one process. It has
  // to run before LoadScene, which finds Probe by this name.
  static const bool registered = engine::TypeRegistry::Instance().Add<Probe>("Probe");
  (void)registered;
  LoadScene("Refs", R"(
objects:
  - name: Holder
    components:
      - Probe: {Target: Room/Bed, Other: Late, Items: [Room, Late], Offset: [1, 2.5, -3]}
  - name: Room
    transform: {position: [0, 1, 0], rotation: [0, 90, 0]}
    children:
      - name: Bed
        transform: {position: [0, 0, 2]}
  - name: Late
    components: [Recorder: {}]
)");
  Probe& probe = *Object("Holder").GetComponent<Probe>();
  EXPECT_TRUE(probe.seenInAwake) << "references to objects later in the file resolve before Awake";
  EXPECT_EQ(probe.Target.Get(), &Object("Room/Bed").GetTransform());
  // Bed sits at local (0, 0, 2) under Room, which is turned 90 degrees about y. The turn carries
  // +z onto +x, so the world x is 2; the tolerance absorbs rounding in the rotation.
  EXPECT_NEAR(probe.Target->Position().x, 2.0f, 1e-4f);
  EXPECT_EQ(probe.Offset, engine::Vec3(1, 2.5f, -3));
}

using testing_support::BadContentCase;

// Runs the same rejection check for each case, which pairs YAML with the text expected right after
// the file name.
class BadSceneTest : public SceneLoadTest, public ::testing::WithParamInterface<BadContentCase> {};

TEST_P(BadSceneTest, IsRejectedWithFileLineObjectAndFieldAndLeavesNothing) {
  LoadScene("Good", "objects: [{name: Keeper, components: [Recorder: {Label: K}]}]");
  // Counted after Good has loaded, so an object left over from the bad scene would raise the
  // number.
  const size_t before = Graph().ObjectCount();
  const std::vector<std::string> problems = LoadProblems(GetParam().yaml);
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  // rfind from position 0 can match only at index 0, which makes this a starts-with test: the
  // problem must begin with the file name and the expected text, and may go on after that.
  EXPECT_EQ(problems.front().rfind(std::string("scenes/Bad.yaml") + GetParam().expected, 0), 0u) << problems.front();
  EXPECT_EQ(Graph().ObjectCount(), before) << "nothing half-loaded";
  EXPECT_NE(Graph().FindScene("Good"), nullptr) << "the loaded scene stays";
  EXPECT_EQ(Graph().FindScene("Bad"), nullptr);
}

// The case name becomes the test's suffix. GoogleTest wants these names unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadSceneTest, ::testing::ValuesIn(testing_support::BadSceneCases()),
                         [](const ::testing::TestParamInfo<BadContentCase>& info) { return std::string(info.param.name); });

TEST_F(SceneLoadTest, EveryProblemInAFileIsReported) {
  // A has an unknown component and B an unknown key, so the loader must carry on past the first
  // problem to report two.
  const auto problems = LoadProblems("objects:\n  - name: A\n    components: [Nope: {}]\n  - name: B\n    colour: red\n");
  EXPECT_EQ(problems.size(), 2u);
}

TEST_F(SceneLoadTest, PrefabInstancesTakeOverridesAndResolvePathsFromTheirRoot) {
  // The ping target is written with the prefab root's own name, Door/Handle. It must resolve
  // inside each instance even when the instance is renamed.
  WriteAsset("prefabs/Door.yaml", R"(
name: Door
components:
  - Recorder: {Label: door, Count: 1, OnPing: [{target: Door/Handle, call: Recorder.Ping}]}
children:
  - name: Handle
    components: [Recorder: {Label: handle}]
)");
  // Override keys are paths below the instance root: the dot is the root itself and Handle its
  // child. The second instance has no overrides, so its Count of 1 shows that the first one's
  // changes don't leak into the prefab.
  LoadScene("Doors", R"(
objects:
  - prefab: prefabs/Door.yaml
    name: Front Door
    transform: {position: [5, 0, 0]}
    overrides:
      .: {Recorder: {Count: 3}}
      Handle: {Recorder: {Label: front handle}}
  - prefab: prefabs/Door.yaml
)");
  Recorder& front = *Object("Front Door").GetComponent<Recorder>();
  EXPECT_EQ(front.Count, 3);
  EXPECT_EQ(Object("Door").GetComponent<Recorder>()->Count, 1);
  // Drops the hooks logged during the load. The label front handle then shows both that the
  // override reached the child and that the ping went to this instance's Handle, not to the other
  // door's.
  Recorder::Calls().clear();
  front.OnPing.Invoke();
  EXPECT_EQ(Recorder::Calls(), std::vector<std::string>{"front handle.Ping"});

  engine::GameObject* copy = World().Loader().Instantiate("prefabs/Door.yaml");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->GetComponent<Recorder>()->IsActiveAndEnabled()) << "run-time copies wake at once";
  // A missing prefab gives null rather than an exception.
  EXPECT_EQ(World().Loader().Instantiate("prefabs/Missing.yaml"), nullptr);
}

// A copy of a live object takes its current field values, flags and children; references keep
// their targets, and the copy wakes at once.
TEST_F(SceneLoadTest, CopiesOfLiveObjectsTakeTheirCurrentStateAndWakeAtOnce) {
  // Lamp's own flag is on but its parent Shelf is inactive. Under Room, which is active, nothing
  // above the copy holds it back, so its hooks must run during Instantiate.
  LoadScene("Copies", R"(
objects:
  - name: Shelf
    active: false
    children:
      - name: Lamp
        tag: Light
        layer: 4
        transform: {position: [1, 2, 3], rotation: [0, 90, 0], scale: [2, 2, 2]}
        components:
          - Recorder: {Label: lamp, OnPing: [{target: Switch, call: Recorder.Ping}]}
          - Recorder: {Label: spare, enabled: false}
        children:
          - {name: Bulb, active: false, components: [Recorder: {Label: bulb}]}
  - name: Switch
    components: [Recorder: {Label: switch}]
  - name: Room
    transform: {position: [10, 0, 0]}
)");
  engine::GameObject& lamp = Object("Shelf/Lamp");
  lamp.GetComponent<Recorder>()->Count = 7;  // changed since the load
  Recorder::Calls().clear();
  engine::GameObject* copy = World().Loader().Instantiate(lamp, &Object("Room").GetTransform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Recorder::Calls(), (std::vector<std::string>{"lamp.Awake", "lamp.OnEnable", "spare.Awake"}))
      << "the disabled component wakes without being enabled; the inactive child sleeps";
  EXPECT_EQ(copy->Name(), "Lamp");
  EXPECT_EQ(copy->Tag(), "Light");
  EXPECT_EQ(copy->Layer(), 4);
  EXPECT_EQ(copy->GetTransform().Parent(), &Object("Room").GetTransform());
  // Local values are kept, not world ones: with Room at x 10, the copy ends up at world x 11.
  EXPECT_EQ(copy->GetTransform().LocalPosition(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(copy->GetTransform().LocalScale(), engine::Vec3(2));
  std::vector<Recorder*> recorders;
  copy->GetComponents(recorders);
  ASSERT_EQ(recorders.size(), 2u);
  EXPECT_EQ(recorders[0]->Count, 7);
  EXPECT_FALSE(recorders[1]->Enabled());
  ASSERT_EQ(copy->GetTransform().ChildCount(), 1u);
  EXPECT_FALSE(copy->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
  Recorder::Calls().clear();
  // Switch lies outside the copied objects, so the copied event still calls the original Switch.
  recorders[0]->OnPing.Invoke();
  EXPECT_EQ(Recorder::Calls(), std::vector<std::string>{"switch.Ping"});

  // A null parent makes the copy a root object, placed in the scene of its source.
  engine::GameObject* root = World().Loader().Instantiate(Object("Switch"), nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetTransform().Parent(), nullptr);
  EXPECT_EQ(&root->GetScene(), &Object("Switch").GetScene());
}

}  // namespace
