/*
 * Runs the hospital helper calls on one small scene that the fixture writes itself: four player
 * models A to D, a brief panel, a spot, a nurse, an event recorder and three wheels. The tests
 * call a component directly or hold input axes, step the clock with Frames or Seconds, then read
 * object states, transforms or the log. The prop and wheelchair tests first pick a model through
 * CharactersManager, because GeneralManager acts on the visible one. They check hidden models too,
 * which catches a change that lands on the wrong model.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/inputscript/ScriptedInput.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "game/activities/CustomAnimationEvent.h"
#include "game/activities/GeneralManager.h"
#include "game/activities/NpcManager.h"
#include "game/movement/CharactersManager.h"
#include "support/GameFixture.h"
#include "support/Recorder.h"

namespace {

using engine::Vec3;

// A model of the player: props (Stethoscope, Clipboard, inactive) and an inactive wheelchair
// whose first child holds two inactive riders.
std::string Model(const std::string& name) {
  // Scene path of this model, so that its Player_Props points at its own children: "B" gives
  // Player/B/Props and Player/B/Chair. The text is indented to fit straight under the Player's
  // children list.
  const std::string at = "Player/" + name;
  return "      - name: " + name + R"(
        components: [Animator: {}, Player_Props: {props: )" + at + "/Props, wheelChair: " + at + R"(/Chair}]
        children:
          - name: Props
            children: [{name: Stethoscope, active: false}, {name: Clipboard, active: false}]
          - name: Chair
            active: false
            children:
              - {name: Riders, children: [{name: Nurse, active: false}, {name: Patient, active: false}]}
)";
}

class HospitalHelpersTest : public testing_support::GameFixture {
 protected:
  // The controller asset is written before the scene that names it. Its three states share one 10
  // s clip that does not loop, so normalizedTime is the seconds spent in a state divided by 10.
  HospitalHelpersTest() {
    WriteAsset("ui/Brief.yaml", R"(AnimatorController:
  clips: [{name: Slide, length: 10, loop: false}]
  layers: [{name: Base, states: [{name: Hidden, clip: Slide}, {name: Up, clip: Slide}, {name: Down, clip: Slide}]}]
)");
    // The input system takes ownership of the source; the fixture keeps a plain pointer to it for
    // the tests to script.
    input = &World().GetInput().AddSource(std::make_unique<engine::ScriptedInput>());
    // Four models go with the four m_Characters entries, in the same order: index 0 is A and index
    // 3 is D.
    LoadScene("H", R"(objects:
  - name: Hub
    components: [GameManager: {Player: Player}]
  - name: Player
    components: [Animator: {}]
    children:
)" + Model("A") + Model("B") + Model("C") + Model("D") + R"(
  - name: Characters
    components: [CharactersManager: {m_Characters: [{}, {}, {}, {}]}]
  - name: HUD
    components: [UIManager: {missionBrief: HUD/MissionBrief}]
    children:
      - name: MissionBrief
        active: false
        components: [Animator: {controller: ui/Brief.yaml}]
        children: [{name: Label, components: [Text: {text: old}]}]
  - name: General
    components: [GeneralManager: {}]
  - name: Spot
    transform: {position: [3, 0, 4], rotation: [0, 90, 0]}
  - name: Nurse
  - name: Events
    components:
      - Recorder: {Label: med}
      - CustomAnimationEvent: {WhenOnEventCalls: [{target: Events, call: Recorder.Ping}]}
  - name: Wheels
    children:
      - {name: WheelBig, components: [WheelChairWheel: {}]}
      - {name: WheelsSmall, transform: {rotation: [0, 30, 0]}, components: [WheelChairWheel: {}]}
      - {name: Spare, transform: {rotation: [0, 30, 0]}, components: [WheelChairWheel: {}]}
)");
    Frames(1);
  }
  game::GeneralManager& General() { return *Object("General").GetComponent<game::GeneralManager>(); }
  engine::Animator& Brief() { return *Object("HUD/MissionBrief").GetComponent<engine::Animator>(); }
  std::string BriefState() { return std::string(Brief().GetCurrentAnimatorStateInfo(0).name); }
  engine::ScriptedInput* input = nullptr;
};

// Each call schedules its own hide 7 s later and leaves the earlier one standing: calls at 0 s and
// 3 s give hides at 7 s and 10 s.
TEST_F(HospitalHelpersTest, TheMissionBriefGoesDownSevenSecondsAfterEachOfTwoCalls) {
  General().UpdateMissionBrief("Take the chart");
  EXPECT_TRUE(Object("HUD/MissionBrief").ActiveSelf());
  EXPECT_EQ(Object("HUD/MissionBrief/Label").GetComponent<engine::Text>()->GetText(), "Take the chart");
  EXPECT_EQ(BriefState(), "Up");
  Seconds(3.0);
  General().UpdateMissionBrief("See the patient");
  // Now at 6.9 s, just short of the first hide.
  Seconds(3.9);
  EXPECT_EQ(BriefState(), "Up");
  Seconds(0.2);  // 7.1 s after the first call
  EXPECT_EQ(BriefState(), "Down");
  EXPECT_TRUE(General().IsInvoking("MissionBriefDown")) << "the second call's hide is still pending";
  Seconds(3.0);  // 10.1 s: the second "Down" restarts the state
  EXPECT_EQ(BriefState(), "Down");
  // The restart at 10 s leaves about 0.1 s on the 10 s clip, so normalizedTime is near 0.01. Had
  // the state run on from 7 s, it would be near 0.31.
  EXPECT_LT(Brief().GetCurrentAnimatorStateInfo(0).normalizedTime, 0.02f);
  EXPECT_FALSE(General().IsInvoking("MissionBriefDown"));
  EXPECT_TRUE(Object("HUD/MissionBrief").ActiveSelf()) << "going down leaves the panel on";
}

TEST_F(HospitalHelpersTest, PropsOfTheVisibleModelSwitchByNameAndAnUnknownNameIsOnlyLogged) {
  // Index 1 is B. A different model than the initial one is chosen, so that a call which kept to A
  // would fail below.
  Object("Characters").GetComponent<game::CharactersManager>()->ChangePlayerCharacter(1);
  General().PlayerPropsActivation("Clipboard");
  EXPECT_TRUE(Object("Player/B/Props/Clipboard").ActiveSelf());
  EXPECT_FALSE(Object("Player/A/Props/Clipboard").ActiveSelf());
  General().PlayerPropsOff("Clipboard");
  EXPECT_FALSE(Object("Player/B/Props/Clipboard").ActiveSelf());

  // An unknown name must leave both real props as they were, here off, besides logging the
  // warning.
  General().PlayerPropsActivation("Glass");
  EXPECT_FALSE(Object("Player/B/Props/Stethoscope").ActiveSelf());
  EXPECT_FALSE(Object("Player/B/Props/Clipboard").ActiveSelf());
  EXPECT_TRUE(log_.Contains("GeneralManager: Player/B/Props has no prop 'Glass'", engine::LogLevel::Warning));
}

// After a switch to C (order C, A, B, D) the chair is C's, the visible model's, not that of child
// number "PlayerCharacter" (B, hidden).
TEST_F(HospitalHelpersTest, TheWheelchairOfTheVisibleCharacterShowsInFrontWithItsRider) {
  Object("Characters").GetComponent<game::CharactersManager>()->ChangePlayerCharacter(2);
  // Moves the chair away first, so the position expected below can come only from the call that
  // shows it.
  Object("Player/C/Chair").GetTransform().SetLocalPosition({5.0f, 5.0f, 5.0f});
  // Despite the method's name, true shows the chair and false hides it.
  General().WheelChairActiveFalse(true);
  EXPECT_TRUE(Object("Player/C/Chair").ActiveSelf());
  EXPECT_EQ(Object("Player/C/Chair").GetTransform().LocalPosition(), Vec3(0.0f, 0.57f, 0.75f));
  // The argument is a child index under Riders: 0 is Nurse, 1 is Patient. With two riders, 2 is
  // the first index out of range and brings the warning below.
  General().WheelChairCharacterActive(1);
  EXPECT_TRUE(Object("Player/C/Chair/Riders/Patient").ActiveSelf());
  EXPECT_FALSE(Object("Player/C/Chair/Riders/Nurse").ActiveSelf());
  General().WheelChairCharacterActive(2);
  EXPECT_TRUE(log_.Contains("GeneralManager: Player/C/Chair/Riders has no rider variant 2", engine::LogLevel::Warning));
  EXPECT_FALSE(Object("Player/B/Chair").ActiveSelf());
  General().WheelChairActiveFalse(false);
  EXPECT_FALSE(Object("Player/C/Chair").ActiveSelf());
  EXPECT_FALSE(Object("Player/A/Chair").ActiveSelf());
}

TEST_F(HospitalHelpersTest, PlayerAndNurseArePlacedOnTheSpot) {
  // The spot is off the origin and turned 90 degrees, so both position and rotation have to be
  // copied for the checks to pass. Rotations are compared by angle with a small tolerance, as
  // rounding may make them differ slightly.
  engine::Transform& spot = Object("Spot").GetTransform();
  General().SetPlayerPosition(&spot);
  EXPECT_EQ(Object("Player").GetTransform().Position(), spot.Position());
  EXPECT_LT(engine::Angle(Object("Player").GetTransform().Rotation(), spot.Rotation()), 0.01f);
  auto* npcs = Object("General").AddComponent<game::NpcManager>();
  // NpcManager is added at run time, not from the scene text, so its nurse reference has to be set
  // by hand before the call.
  npcs->nurseNpc = &Object("Nurse").GetTransform();
  npcs->SetNurseAiPosition(&spot);
  EXPECT_EQ(Object("Nurse").GetTransform().Position(), spot.Position());
  EXPECT_LT(engine::Angle(Object("Nurse").GetTransform().Rotation(), spot.Rotation()), 0.01f);
}

TEST_F(HospitalHelpersTest, WheelsTurnWithEachAxisInUseAndTheSmallOnesSnap) {
  struct Case {
    const char* what;
    float h, v;
    float bigRate;   // degrees per second about X
    float smallYaw;  // degrees; 30 = untouched
  };
  const Case cases[] = {
      {"h only, right", 1.0f, 0.0f, 50.0f, 90.0f},
      {"h only, left", -0.5f, 0.0f, 50.0f, -90.0f},
      {"v only", 0.0f, -1.0f, 50.0f, 0.0f},
      {"both", 1.0f, 1.0f, 100.0f, 0.0f},
      {"neither", 0.0f, 0.0f, 0.0f, 30.0f},
  };
  for (const Case& c : cases) {
    // Both wheels go back to their starting rotation, so no case inherits the turn of the one
    // before.
    Object("Wheels/WheelBig").GetTransform().SetLocalRotation(engine::Identity());
    Object("Wheels/WheelsSmall").GetTransform().SetLocalRotation(engine::Euler(0.0f, 30.0f, 0.0f));
    const double now = Time().GameTime();
    input->HoldAxis("Horizontal", c.h, engine::ScriptedInput::Moment::Seconds(now), engine::ScriptedInput::Moment::Seconds(now + 10));
    input->HoldAxis("Vertical", c.v, engine::ScriptedInput::Moment::Seconds(now), engine::ScriptedInput::Moment::Seconds(now + 10));
    Frames(1);  // the axes arrive
    // The frame in which the axes arrive may already have turned the wheel. Resetting it here
    // leaves exactly one frame of turning to measure.
    Object("Wheels/WheelBig").GetTransform().SetLocalRotation(engine::Identity());
    Frames(1);
    // With a frame of 1/60 s, a rate of 50 gives about 0.83 degrees and a rate of 100 about 1.67.
    const float turned = c.bigRate * Time().DeltaTime();
    EXPECT_LT(engine::Angle(Object("Wheels/WheelBig").GetTransform().LocalRotation(), engine::Euler(turned, 0.0f, 0.0f)), 0.01f)
        << c.what;
    EXPECT_LT(engine::Angle(Object("Wheels/WheelsSmall").GetTransform().LocalRotation(), engine::Euler(0.0f, c.smallYaw, 0.0f)), 0.01f)
        << c.what;
    // Spare carries the same component as the other two but must keep its yaw of 30. It is not
    // reset between cases, so any turn would also show in the later ones.
    EXPECT_LT(engine::Angle(Object("Wheels/Spare").GetTransform().LocalRotation(), engine::Euler(0.0f, 30.0f, 0.0f)), 0.01f) << c.what;
    // Outlasts the 10 s holds, so the next case's axis values do not overlap with these.
    Seconds(10.1);  // the holds end
  }
}

TEST_F(HospitalHelpersTest, AnimationEventsFireTheirListsAndEmptyListsDoNothing) {
  // The recorded calls are static and outlive a test, so they are emptied before counting.
  testing_support::Recorder::Calls().clear();
  auto& events = *Object("Events").GetComponent<game::CustomAnimationEvent>();
  events.MedNGlassOn();
  events.MedOff();
  events.GlassOff();
  // Three events are raised but one list is filled, so a single record is expected; the other
  // calls must pass without effect.
  EXPECT_EQ(testing_support::Recorder::Calls(), std::vector<std::string>{"med.Ping"});
}

}  // namespace
