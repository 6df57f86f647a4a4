/*
 * Checks the content checker's mission rules by giving it small content folders that each hold a
 * known mistake. A table pairs scene text with the message and line expected; one parameterized
 * test writes each row to a temporary folder, runs the check in the normal and the strict mode,
 * and compares report and exit codes. A last test runs the strict check on the shipped content,
 * which must come out without a single warning, so a rule that is too eager shows up there.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/CheckCommand.h"
#include "CapturedOutput.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::Captured;
using testing_support::TempDir;
using testing_support::WriteFile;

// One mission mistake per scene: what check prints for it, at which line of the scene.
struct LintCase {
  // Serves as scene name, scene file name and test name at once, so it must be unique among the
  // rows and made of letters, digits or underscores.
  const char* name;
  const char* yaml;
  // Counted from 1. Adding or removing a line in a shared scene text shifts this number in each
  // row that uses it.
  int line;
  const char* message;  // after "file:line: "
  bool error = false;   // a certain fault: a problem, not a warning
  // When null, no asset file is written. When set, `asset` must be set too, since it is turned
  // into a string without a check.
  const char* assetPath = nullptr;  // an asset the scene names, under assets/
  // The text written to assetPath.
  const char* asset = nullptr;
};

// A cutscene cutting between a camera below its director, one from a root, and the case's camera.
constexpr const char* kCutscene = R"(TimelineAsset:
  duration: 3
  tracks:
    - name: Cam
      kind: Camera
      clips: [{start: 0, end: 1, camera: Wide}, {start: 1, end: 2, camera: Cameras/Close}, {start: 2, end: 3, camera: Far}]
)";
constexpr const char* kCutsceneScene = R"(objects:
  - name: Cameras
    children:
      - {name: Close, components: [VirtualCamera: {}]}
  - name: Cut
    components:
      - PlayableDirector: {playableAsset: cut/Arrival.yaml}
    children:
      - {name: Wide, components: [VirtualCamera: {}]}
)";

// Levels 0..5 each with an activity that completes itself, so only the case's own mistake warns.
// The HUD lets a completed level go on. Lines 1-24; cases add their objects from line 25.
constexpr const char* kLevels = R"(objects:
  - name: HUD
    components:
      - UIManager: {MissionCompletePanel: HUD/Done}
    children:
      - name: Done
        components:
          - Button: {onClick: [{target: HUD, call: UIManager.Next}]}
  - name: Levels
    components:
      - ActivityManager:
          Activity:
            - {LevelIndex: 0, m_Activity: Levels/L0}
            - {LevelIndex: 1, m_Activity: Levels/L0}
            - {LevelIndex: 2, m_Activity: Levels/L2}
            - {LevelIndex: 2, m_Activity: Levels/L3}
            - {LevelIndex: 4, m_Activity: Levels/L4}
    children:
      - {name: L0, components: [Activity: {OnInit: [{target: Levels/L0, call: Activity.ActivityComplete}]}]}
      - {name: L2, components: [Activity: {OnInit: [{target: Levels/L3, call: Activity.ActivityComplete}]}]}
      - {name: L3, components: [Activity: {OnInit: [{target: Levels/L3, call: Activity.ActivityComplete}]}]}
      - {name: L4, components: [Activity: {OnInitDelayTimer: -1, OnInit: [{target: Levels/L4, call: Activity.ActivityComplete, arg: -2.5}]}]}
      - name: Idle
        components: [Activity: {}]
)";

const LintCase kCases[] = {
    {"ListedTwice", kLevels, 14,
     "Levels: ActivityManager.Activity[1].m_Activity: Levels/L0 is listed twice (also Activity[0]); each activity is "
     "one level's mission"},
    {"DuplicateLevelIndex", kLevels, 16,
     "Levels: ActivityManager.Activity[3].LevelIndex: LevelIndex 2 is also Activity[2]'s; only the first entry of a "
     "level is ever enabled"},
    {"LevelNextReaches", kLevels, 13,
     "Levels: ActivityManager.Activity: no entry has LevelIndex 3, which Next and SkipLevel reach from level 2; that "
     "level would run without a mission"},
    {"LevelAfterTheLastInOrder", kLevels, 13,
     "Levels: ActivityManager.Activity: no entry has LevelIndex 5, which Next and SkipLevel reach from level 4"},
    {"NotListed", kLevels, 24,
     "Levels/Idle: Activity: not listed in the ActivityManager's Activity list, so no level enables it"},
    {"NeverCompleted", kLevels, 24,
     "Levels/Idle: Activity: no event list calls Activity.ActivityComplete on this activity, so the level never "
     "completes"},
    {"CompletesAnotherActivity", kLevels, 20,
     "Levels/L2: Activity.OnInit: Activity.ActivityComplete completes Levels/L3, not the activity holding this list "
     "(Levels/L2)"},
    {"CompletesAnotherFromAConversation", R"(objects:
  - name: Levels
    components:
      - ActivityManager: {Activity: [{LevelIndex: 0, m_Activity: Levels/L0}, {LevelIndex: 1, m_Activity: Levels/L1}]}
    children:
      - name: L0
        components: [Activity: {}]
        children:
          - name: Talk
            components:
              - DialogueTrigger:
                  dialogues:
                    dialogue:
                      - sentences: Done here
                        TriggerEvents: [{target: Levels/L1, call: Activity.ActivityComplete}]
      - {name: L1, components: [Activity: {}]}
)",
     15,
     "Levels/L0/Talk: DialogueTrigger.dialogues: Activity.ActivityComplete completes Levels/L1, not the activity "
     "holding this list (Levels/L0)"},
    {"NegativeDelayField", kLevels, 22,
     "Levels/L4: Activity.OnInitDelayTimer: a negative delay (-1 s) waits no longer than 0; write 0 or more"},
    {"NegativeDelayArgument", kLevels, 22,
     "Levels/L4: Activity.OnInit: Activity.ActivityComplete: a negative delay (-2.5 s) waits no longer than 0"},
    {"AuthoredInactive", R"(objects:
  - name: Levels
    components:
      - ActivityManager: {Activity: [{LevelIndex: 0, m_Activity: Levels/L0}]}
    children:
      - name: L0
        active: false
        components: [Activity: {}]
)",
     6,
     "Levels/L0: the activity's object (or a parent) is written inactive: an activity switches itself off when first "
     "enabled, so the manager could never start this level; leave it active",
     true},
    {"NoManager", "objects:\n  - name: L0\n    components: [Activity: {}]\n", 3,
     "L0: Activity: no ActivityManager in this scene, so nothing enables this activity"},
    {"HudWithoutNext", "objects:\n  - name: HUD\n    components: [UIManager: {}]\n  - name: Levels\n"
                       "    components: [ActivityManager: {}]\n",
     3, "HUD: UIManager: no button calls UIManager.Next, so a completed level leads nowhere"},
    {"ColliderNotATrigger", R"(objects:
  - name: Zone
    components:
      - BoxCollider: {size: [2, 2, 2]}
      - TriggerEvents: {}
)",
     4, "Zone: BoxCollider.isTrigger: the collider is not a trigger, so TriggerEvents hears nothing entering it; set "
        "isTrigger: true"},
    {"NoCollider", "objects:\n  - name: Zone\n    components:\n      - LookAtTrigger: {}\n", 4,
     "Zone: LookAtTrigger: the object has no collider, so no trigger contact reaches this component"},
    {"TagNobodyCarries", R"(objects:
  - name: Player
    tag: Player
  - name: Zone
    components:
      - SphereCollider: {isTrigger: true}
      - TriggerEvents:
          TriggerTags: [Player, Patient]
)",
     8, "Zone: TriggerEvents.TriggerTags: no object in any scene or prefab has the tag 'Patient', so this filter never "
        "matches"},
    {"TagListedTwice", R"(objects:
  - name: Player
    tag: Player
  - name: Zone
    components:
      - SphereCollider: {isTrigger: true}
      - MakeChildEvent: {TriggerTags: [Player, Player]}
)",
     7, "Zone: MakeChildEvent.TriggerTags: tag 'Player' is listed twice, so each contact runs the zone's events twice"},
    {"ExitSlotWhereEnterWasMeant", R"(objects:
  - name: Player
    tag: Player
  - name: Zone
    components:
      - SphereCollider: {isTrigger: true}
      - TriggerEvents: {}
  - name: Then
    components:
      - ConditionalTriggerEvents: {}
      - Activity:
          OnInit: [{target: Zone, call: TriggerEvents.AddOnExitConditionalEvent, arg: Then}]
)",
     7, "Zone: TriggerEvents: only the exit side is wired (OnTriggerExitEvent, the exit slot): its events run when the "
        "player leaves the zone, never on arrival"},
    {"ConditionalNeverAttached", "objects:\n  - name: Then\n    components:\n      - ConditionalTriggerEvents: {}\n", 4,
     "Then: ConditionalTriggerEvents: no call attaches these conditional events"},
    {"ButtonNeverArmed", "objects:\n  - name: Chart\n    components:\n      - ButtonEventsAssign: {}\n", 4,
     "Chart: ButtonEventsAssign: no call to ButtonEventsAssign.AssignEvents arms it, so OnButtonClick never runs"},
    {"QuotedNumberArgument", R"(objects:
  - name: L0
    components:
      - Activity:
          OnInit: [{target: L0, call: Activity.ActivityComplete, arg: "2"}]
)",
     5, "L0: Activity.OnInit[0]: argument of operation 'ActivityComplete' must be float, found '2' (in quotes it "
        "is a string: remove the quotes)",
     true},
    {"QuotedBoolField", "objects:\n  - name: Zone\n    components:\n      - BoxCollider: {isTrigger: \"true\"}\n", 4,
     "Zone: BoxCollider.isTrigger: expected bool, found 'true' (in quotes it is a string: remove the quotes)", true},
    {"CharactersManagerWithoutModels", R"(objects:
  - name: Characters
    components:
      - CharactersManager: {m_Characters: [{m_AnimatorController: null}]}
)",
     4, "Characters: CharactersManager.m_Characters: only 1 of 4 character entries; Init binds 4 models and fails with fewer, so "
        "no character can be chosen"},
    {"PlayerWithTooFewModels", R"(objects:
  - name: Player
    components: [Animator: {}]
    children:
      - {name: A, components: [Animator: {}]}
  - name: Hub
    components:
      - GameManager: {Player: Player}
      - CharactersManager: {m_Characters: [{}, {}, {}, {}]}
)",
     8, "Hub: GameManager.Player: the player has only 1 of the 4 child models the CharactersManager binds"},
    {"TimelineCameraMissing", kCutsceneScene, 7,
     "Cut: PlayableDirector.playableAsset: track 'Cam' clip 2 names camera 'Far', but no object is there (below this "
     "one or from a root), so the clip cuts to nothing",
     false, "cut/Arrival.yaml", kCutscene},
    {"TimelineCameraWithoutVirtualCamera", R"(objects:
  - name: Cameras
    children:
      - {name: Close, components: [VirtualCamera: {}]}
  - name: Far
  - name: Cut
    components:
      - PlayableDirector: {playableAsset: cut/Arrival.yaml}
    children:
      - {name: Wide, components: [VirtualCamera: {}]}
)",
     8, "Cut: PlayableDirector.playableAsset: track 'Cam' clip 2 names camera 'Far', but Far has no VirtualCamera, so "
        "the clip cuts to nothing",
     false, "cut/Arrival.yaml", kCutscene},
};

// googletest finds this through the argument's namespace and prints the row's name in failures.
// Without it the struct would be dumped as raw bytes, mostly pointers.
void PrintTo(const LintCase& c, std::ostream* os) { *os << c.name; }

class MissionLint : public testing::TestWithParam<LintCase> {};

// Other messages in the report do no harm, but a row expecting a warning must not cause a problem
// as well, because that would change its exit code.
TEST_P(MissionLint, ReportsTheMistakeAtItsLine) {
  const LintCase& c = GetParam();
  // A folder of its own keeps other rows' scenes out, which matters for rules that look through
  // all scenes, such as the one for a tag nobody carries.
  TempDir content;
  // The first scene has to exist, so the game file names the very scene written next.
  WriteFile(content.Path() / "game.yaml", std::string("firstScene: ") + c.name + "\n");
  WriteFile(content.Path() / "scenes" / (std::string(c.name) + ".yaml"), c.yaml);
  if (c.assetPath) WriteFile(content.Path() / "assets" / c.assetPath, c.asset);
  // Joins the parts as the report prints them: for the row NoManager the line ends in
  // "/scenes/NoManager.yaml:3: L0: Activity: no ActivityManager in this scene" and so on.
  // generic_string gives forward slashes on any platform.
  const std::string expected = content.Path().generic_string() + "/scenes/" + c.name + ".yaml:" +
                               std::to_string(c.line) + ": " + c.message;
  int code = -1;
  const std::string report = Captured([&](std::FILE* out) { return app::Check(content.Path(), out); }, code);
  EXPECT_NE(report.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n" << report;
  // Warnings alone leave the exit code at 0; a single problem makes it 1.
  EXPECT_EQ(code, c.error ? 1 : 0) << report;
  int strictCode = -1;
  // The third argument turns on strict mode. Only the exit code matters here, so the returned text
  // is dropped.
  Captured([&](std::FILE* out) { return app::Check(content.Path(), out, true); }, strictCode);
  EXPECT_EQ(strictCode, 1) << "--strict fails on warnings as on problems";
}

// Names each test after its row, as in Cases/MissionLint.ReportsTheMistakeAtItsLine/NoManager, so
// that one row can be picked with a test filter instead of by a number that moves when rows are
// added.
INSTANTIATE_TEST_SUITE_P(Cases, MissionLint, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LintCase>& info) { return std::string(info.param.name); });

// The counterpart to the table: the rules must stay silent on content that is meant to be right.
// The folder is relative, so the test has to run from the directory holding it.
TEST(MissionLintShipped, ShippedContentPassesStrict) {
  int code = -1;
  const std::string report = Captured([](std::FILE* out) { return app::Check("content", out, true); }, code);
  EXPECT_EQ(code, 0) << report;
  // Besides the exit code, the summary line itself must show both counts at zero.
  EXPECT_NE(report.find("0 problems and 0 warnings"), std::string::npos) << report;
}

}  // namespace
