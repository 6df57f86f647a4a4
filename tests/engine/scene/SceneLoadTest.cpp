#include <gtest/gtest.h>

#include "engine/content/ContentNode.h"
#include "engine/core/SceneGraph.h"
#include "engine/reflect/Reflection.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::Recorder;

class SceneLoadTest : public testing_support::WorldFixture {};

TEST_F(SceneLoadTest, FieldsAndReferencesAreFilledBeforeAnyHookRuns) {
  struct Probe : engine::Component {
    engine::Ref<engine::Transform> Target;
    engine::Ref<Recorder> Other;
    std::vector<engine::Ref<engine::GameObject>> Items;
    engine::Vec3 Offset{0};
    bool seenInAwake = false;
    void Awake() override { seenInAwake = Target && Other && Items.size() == 2 && Items[1]; }
    static void Reflect(engine::TypeBuilder<Probe>& t) {
      t.field("Target", &Probe::Target).field("Other", &Probe::Other).field("Items", &Probe::Items).field("Offset", &Probe::Offset);
    }
  };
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
  EXPECT_NEAR(probe.Target->Position().x, 2.0f, 1e-4f);
  EXPECT_EQ(probe.Offset, engine::Vec3(1, 2.5f, -3));
}

struct BadCase {
  const char* name;
  const char* yaml;
  const char* expected;  // "line: message" fragment
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadSceneTest : public SceneLoadTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneTest, IsRejectedWithFileLineObjectAndFieldAndLeavesNothing) {
  LoadScene("Good", "objects: [{name: Keeper, components: [Recorder: {Label: K}]}]");
  const size_t before = Graph().ObjectCount();
  const std::vector<std::string> problems = LoadProblems(GetParam().yaml);
  ASSERT_FALSE(problems.empty()) << "accepted";
  bool found = false;
  for (const std::string& p : problems) found = found || p.find(GetParam().expected) != std::string::npos;
  EXPECT_TRUE(found) << "expected '" << GetParam().expected << "' in:\n" << ::testing::PrintToString(problems);
  EXPECT_EQ(problems.front().rfind("scenes/Bad.yaml:", 0), 0u) << problems.front();
  EXPECT_EQ(Graph().ObjectCount(), before) << "nothing half-loaded";
  EXPECT_NE(Graph().FindScene("Good"), nullptr) << "the loaded scene stays";
  EXPECT_EQ(Graph().FindScene("Bad"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadCase{"UnknownComponent", "objects:\n  - name: A\n    components: [Nope: {}]\n", ":3: A: unknown component type 'Nope'"},
        BadCase{"UnknownField", "objects:\n  - name: A\n    components:\n      - Recorder: {Lable: x}\n",
                ":4: A: Recorder: unknown field 'Lable'"},
        BadCase{"WrongValueType", "objects:\n  - name: A\n    components:\n      - Recorder:\n          Count: many\n",
                ":5: A: Recorder.Count: expected int, found 'many'"},
        BadCase{"UnknownOperation",
                "objects:\n  - name: A\n    components:\n      - Recorder:\n          OnPing:\n            - {target: A, call: Recorder.Pong}\n",
                ":6: A: Recorder.OnPing[0]: Recorder has no operation 'Pong'"},
        BadCase{"ArgumentOfWrongType",
                "objects:\n  - name: A\n    components:\n      - Recorder:\n          OnPing:\n            - {target: A, call: Recorder.SetCount, arg: "
                "\"7\"}\n",
                "argument of operation 'SetCount' must be int, found '7'"},
        BadCase{"MissingArgument",
                "objects:\n  - name: A\n    components:\n      - Recorder:\n          OnPing:\n            - {target: A, call: Recorder.SetCount}\n",
                "operation 'SetCount' needs an argument of type int"},
        BadCase{"UnresolvedReference",
                "objects:\n  - name: A\n    components:\n      - Recorder:\n          OnPing:\n            - {target: Nowhere/Else, call: Recorder.Ping}\n",
                ":6: A: Recorder.OnPing[0]: no object at path 'Nowhere/Else'"},
        BadCase{"TargetWithoutTheComponent",
                "objects:\n  - name: A\n    components:\n      - Recorder:\n          OnPing:\n            - {target: B, call: Recorder.Ping}\n  - name: B\n",
                "object 'B' has no Recorder"},
        BadCase{"AmbiguousPath",
                "objects:\n  - name: A\n    components:\n      - Recorder:\n          OnPing: [{target: B, call: GameObject.SetActive, arg: true}]\n"
                "  - name: B\n  - name: B\n",
                "path 'B' is ambiguous: 2 objects are named 'B'"},
        BadCase{"DuplicateKey", "objects:\n  - name: A\n    name: B\n", ":3: duplicate key 'name'"},
        BadCase{"UnterminatedQuote", "objects:\n  - name: \"A\n", ":2: quoted string is never closed"},
        BadCase{"YamlSyntax", "objects:\n  - name: A\n   bad: [\n", "YAML syntax"},
        BadCase{"MissingName", "objects:\n  - tag: Player\n", ":2: an object needs a name"},
        BadCase{"SlashInName", "objects:\n  - name: Ward/Bed\n", ":2: object name 'Ward/Bed' contains '/'"},
        BadCase{"UnknownObjectKey", "objects:\n  - name: A\n    colour: red\n", ":3: A: unknown key 'colour'"},
        BadCase{"UnknownLayer", "objects:\n  - name: A\n    layer: Nope\n", ":3: A: unknown layer 'Nope'"},
        BadCase{"BadVector", "objects:\n  - name: A\n    transform: {position: [1, 2]}\n",
                ":3: A: transform.position: expected Vector3 ([3 numbers])"},
        BadCase{"MissingPrefab", "objects:\n  - prefab: prefabs/None.yaml\n", ":2: prefab 'prefabs/None.yaml': asset not found"},
        BadCase{"PrefabPathEscapes", "objects:\n  - prefab: ../../etc/passwd\n", "must not climb out with '..'"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST_F(SceneLoadTest, EveryProblemInAFileIsReported) {
  const auto problems = LoadProblems("objects:\n  - name: A\n    components: [Nope: {}]\n  - name: B\n    colour: red\n");
  EXPECT_EQ(problems.size(), 2u);
}

TEST_F(SceneLoadTest, PrefabInstancesTakeOverridesAndResolvePathsFromTheirRoot) {
  WriteAsset("prefabs/Door.yaml", R"(
name: Door
components:
  - Recorder: {Label: door, Count: 1, OnPing: [{target: Door/Handle, call: Recorder.Ping}]}
children:
  - name: Handle
    components: [Recorder: {Label: handle}]
)");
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
  Recorder::Calls().clear();
  front.OnPing.Invoke();
  EXPECT_EQ(Recorder::Calls(), std::vector<std::string>{"front handle.Ping"});

  engine::GameObject* copy = World().Loader().Instantiate("prefabs/Door.yaml");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->GetComponent<Recorder>()->IsActiveAndEnabled()) << "run-time copies wake at once";
  EXPECT_EQ(World().Loader().Instantiate("prefabs/Missing.yaml"), nullptr);
}

}  // namespace
