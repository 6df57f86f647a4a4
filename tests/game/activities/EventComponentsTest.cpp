#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/activities/ButtonEventsAssign.h"
#include "game/activities/DelayTriggerEvent.h"
#include "game/activities/TriggerEvents.h"
#include "engine/core/SceneGraph.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/Recorder.h"
#include "support/GameFixture.h"

namespace {

using testing_support::Recorder;
using Calls = std::vector<std::string>;

// What the event lists did, without the recorders' own lifecycle hooks.
Calls Events() {
  Calls out;
  for (const std::string& c : Recorder::Calls()) {
    const std::string hook = c.substr(c.rfind('.') + 1);
    if (hook != "Awake" && hook != "OnEnable" && hook != "Start" && hook != "Update" && hook != "OnDisable" &&
        hook != "OnDestroy") {
      out.push_back(c);
    }
  }
  return out;
}

// Event lists call Recorder.Ping on objects named after what happened, so the shared call list
// reads as the order of events: "enter.Ping", "condA.Ping", ...
constexpr std::string_view kScene = R"(
objects:
  - name: HUD
    components: [UIManager: {ActionButton: HUD/Action}]
    children:
      - {name: Action, components: [Button: {}]}
  - name: Player
    tag: Player
    transform: {position: [0, 0, -10]}
    components:
      - CapsuleCollider: {radius: 0.4, height: 1.8}
      - Rigidbody: {isKinematic: true, useGravity: false}
  - name: Nurse
    tag: Nurse
    transform: {position: [5, 0, -10]}
    components:
      - CapsuleCollider: {radius: 0.4, height: 1.8}
      - Rigidbody: {isKinematic: true, useGravity: false}
  - name: Zone
    components:
      - BoxCollider: {isTrigger: true, size: [2, 2, 2]}
      - TriggerEvents:
          OnTriggerEnterEvent: [{target: enter, call: Recorder.Ping}]
          OnTriggerExitEvent: [{target: exit, call: Recorder.Ping}]
      - ButtonEventsAssign:
          OnButtonClick: [{target: press, call: Recorder.Ping}]
  - name: Carrier
    transform: {position: [20, 0, 0]}
    components:
      - BoxCollider: {isTrigger: true, size: [2, 2, 2]}
      - MakeChildEvent: {}
  - name: CondA
    components: [ConditionalTriggerEvents: {OnTriggerEvent: [{target: condA, call: Recorder.Ping}]}]
  - name: CondB
    components: [ConditionalTriggerEvents: {OnTriggerEvent: [{target: condB, call: Recorder.Ping}]}]
  - {name: enter, components: [Recorder: {}]}
  - {name: exit, components: [Recorder: {}]}
  - {name: press, components: [Recorder: {}]}
  - {name: condA, components: [Recorder: {}]}
  - {name: condB, components: [Recorder: {}]}
  - {name: fired, components: [Recorder: {}]}
  - name: Delay
    components:
      - DelayTriggerEvent: {TimerText: Delay/Label, Events: [{target: fired, call: Recorder.Ping}]}
      - EventTriggersDelay: {EnableDelay: 1, OnEnableEvent: [{target: fired, call: Recorder.Ping}]}
    children:
      - {name: Label, active: false, components: [Text: {}]}
  - name: Plain Delay
    components:
      - DelayTriggerEvent: {Events: [{target: fired, call: Recorder.Ping}]}
  - name: Popup
    components: [GoAwayAtEscapeKey: {}]
)";

class EventComponentsTest : public testing_support::GameFixture {
 protected:
  EventComponentsTest() {
    input = &World().GetInput().AddSource(std::make_unique<engine::ScriptedInput>());
    LoadScene("Events", kScene);
    Frames(1);
    Recorder::Calls().clear();
  }
  void MoveTo(const std::string& name, engine::Vec3 p) {
    Object(name).GetTransform().SetPosition(p);
    Frames(3);
  }
  game::TriggerEvents& Zone() { return *Object("Zone").GetComponent<game::TriggerEvents>(); }
  game::ConditionalTriggerEvents* Cond(const std::string& name) {
    return Object(name).GetComponent<game::ConditionalTriggerEvents>();
  }
  engine::Button& Action() { return *Object("HUD/Action").GetComponent<engine::Button>(); }
  engine::ScriptedInput* input = nullptr;
};

TEST_F(EventComponentsTest, OnlyListedTagsCountAndConditionalEventsFireAfterTheList) {
  Zone().AddOnEnterConditionalEvent(Cond("CondA"));
  MoveTo("Nurse", {0, 0, 0});
  EXPECT_TRUE(Events().empty());
  MoveTo("Player", {0, 0, 0});
  EXPECT_EQ(Events(), (Calls{"enter.Ping", "condA.Ping"}));
  Recorder::Calls().clear();
  MoveTo("Player", {0, 0, -10});
  EXPECT_EQ(Events(), Calls{"exit.Ping"});

  Zone().TriggerTags = {"Player", "Nurse", "Player"};
  Recorder::Calls().clear();
  MoveTo("Player", {0, 0, 0});
  EXPECT_EQ(Events(), (Calls{"enter.Ping", "condA.Ping", "enter.Ping", "condA.Ping"})) << "listed twice, runs twice";
  Zone().TriggerTags.clear();
  Recorder::Calls().clear();
  MoveTo("Player", {0, 0, -10});
  EXPECT_TRUE(Events().empty());
}

TEST_F(EventComponentsTest, ConditionalSlotReplaceRemoveAndDestroyed) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    Calls expected;
  };
  const std::vector<Case> cases{
      {"replace", [this] { Zone().AddOnEnterConditionalEvent(Cond("CondA")); Zone().AddOnEnterConditionalEvent(Cond("CondB")); },
       {"enter.Ping", "condB.Ping"}},
      {"remove", [this] { Zone().AddOnEnterConditionalEvent(Cond("CondA")); Zone().RemoveOnEnterConditionalEvent(); },
       {"enter.Ping"}},
      {"destroyed", [this] { Zone().AddOnEnterConditionalEvent(Cond("CondA")); Graph().DestroyImmediate(Object("CondA")); },
       {"enter.Ping"}},
      {"attached by the enter list itself",
       [this] {
         Zone().OnTriggerEnterEvent.AddListener([this] { Zone().AddOnEnterConditionalEvent(Cond("CondB")); });
       },
       {"enter.Ping", "condB.Ping"}},
  };
  for (const Case& c : cases) {
    LoadScene("Events", kScene);
    Frames(1);
    c.setUp();
    Recorder::Calls().clear();
    MoveTo("Player", {0, 0, 0});
    EXPECT_EQ(Events(), c.expected) << c.name;
  }
}

TEST_F(EventComponentsTest, AssignedButtonActsOnceThenHidesAndTheLaterAssignerWins) {
  EXPECT_FALSE(Object("HUD/Action").ActiveSelf()) << "the HUD hides its action button";
  auto& zone = *Object("Zone").GetComponent<game::ButtonEventsAssign>();
  zone.AddConditionalEvent(Cond("CondA"));
  zone.AssignEvents();
  EXPECT_TRUE(Object("HUD/Action").ActiveSelf());
  EXPECT_EQ(zone.Button.Get(), &Action()) << "the HUD's action button is taken and kept";
  EXPECT_TRUE(Action().Click());
  EXPECT_EQ(Events(), (Calls{"press.Ping", "condA.Ping"}));
  EXPECT_FALSE(Object("HUD/Action").ActiveSelf());
  EXPECT_FALSE(Action().Click()) << "hidden: no second press";

  // Two assigners in turn: only the later one's press runs.
  auto& other = *Graph().CreateObject("Other").AddComponent<game::ButtonEventsAssign>();
  other.OnButtonClick.AddListener([] { Recorder::Calls().push_back("other"); });
  Recorder::Calls().clear();
  zone.AssignEvents();
  other.AssignEvents();
  Action().Click();
  EXPECT_EQ(Events(), Calls{"other"});
}

TEST_F(EventComponentsTest, LeavingTheZoneHidesItsAssignedButton) {
  MoveTo("Player", {0, 0, 0});
  Object("Zone").GetComponent<game::ButtonEventsAssign>()->AssignEvents();
  EXPECT_TRUE(Object("HUD/Action").ActiveSelf());
  MoveTo("Player", {0, 0, -10});
  EXPECT_FALSE(Object("HUD/Action").ActiveSelf());
}

TEST_F(EventComponentsTest, CountdownLabelReadsThreeDownToZeroThenHidesAndFires) {
  auto& delay = *Object("Delay").GetComponent<game::DelayTriggerEvent>();
  engine::Text& label = *Object("Delay/Label").GetComponent<engine::Text>();
  Seconds(1.5);  // let the EventTriggersDelay on the same object fire first
  Recorder::Calls().clear();
  delay.TriggerEvent(3);
  std::set<std::string> shown{label.GetText()};
  EXPECT_EQ(label.GetText(), "3");
  while (Events().empty() && Time().FrameCount() < 1000) {
    EXPECT_TRUE(Object("Delay/Label").ActiveSelf());
    Frames(1);
    shown.insert(label.GetText());
  }
  EXPECT_EQ(shown, (std::set<std::string>{"3", "2", "1", "0"}));
  EXPECT_FALSE(Object("Delay/Label").ActiveSelf());
  EXPECT_NEAR(Time().GameTime(), 1.5 + 3.0 + 1.0 / 60, 0.05);
}

TEST_F(EventComponentsTest, ZeroCountdownFiresWithinTheCallWithALabelAndNextFrameWithout) {
  Seconds(1.5);
  Recorder::Calls().clear();
  Object("Delay").GetComponent<game::DelayTriggerEvent>()->TriggerEvent(0);
  EXPECT_EQ(Events(), Calls{"fired.Ping"});
  Recorder::Calls().clear();
  Object("Plain Delay").GetComponent<game::DelayTriggerEvent>()->TriggerEvent(0);
  EXPECT_TRUE(Events().empty());
  Frames(1);
  EXPECT_EQ(Events(), Calls{"fired.Ping"});
}

TEST_F(EventComponentsTest, DeactivatingCancelsDelaysAndReenablingStartsAFreshWait) {
  Seconds(0.5);
  Object("Delay").SetActive(false);
  Seconds(1);
  EXPECT_TRUE(Events().empty());
  Object("Delay").SetActive(true);
  Seconds(0.9);
  EXPECT_TRUE(Events().empty());
  Seconds(0.2);
  EXPECT_EQ(Events(), Calls{"fired.Ping"});
}

TEST_F(EventComponentsTest, MakeChildCarriesThePlayerAndLetsGoAtTheSameWorldPose) {
  MoveTo("Player", {20, 0, 0.5f});
  EXPECT_EQ(Object("Carrier/Player").GetTransform().Position(), engine::Vec3(20, 0, 0.5f));
  Object("Carrier").GetTransform().SetPosition({30, 0, 0});
  EXPECT_NEAR(Object("Carrier/Player").GetTransform().Position().x, 30.0f, 1e-4f);
  // The carrier moves away from the player: the player leaves and is let go where it stands.
  Object("Carrier").GetTransform().SetPosition({60, 0, 0});
  Object("Carrier/Player").GetTransform().SetPosition({40, 0, 0});
  Frames(3);
  engine::GameObject& player = Object("Player");
  EXPECT_EQ(player.GetTransform().Parent(), nullptr);
  EXPECT_NEAR(player.GetTransform().Position().x, 40.0f, 1e-4f);
}

TEST_F(EventComponentsTest, BackKeyDismissesOnReleaseOnly) {
  const auto frame = Time().FrameCount();
  using Moment = engine::ScriptedInput::Moment;
  input->HoldButton(std::string(engine::Input::kBackKey), Moment::Frame(frame + 1), Moment::Frame(frame + 4));
  Frames(3);
  EXPECT_TRUE(Object("Popup").ActiveSelf()) << "held, not released";
  Frames(1);
  EXPECT_FALSE(Object("Popup").ActiveSelf());
}

}  // namespace
