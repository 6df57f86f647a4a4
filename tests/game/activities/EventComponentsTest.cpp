/*
 * Exercises trigger zones, button assigners, delays, lookers and the back key in one shared scene,
 * by moving objects, pressing buttons or letting time pass. The scene's event lists ping
 * recorders, which append to one static call list, and Events() reduces that list to what the
 * event lists did. Because the list is shared, tests clear it before the step they measure; the
 * fixture clears it once after loading. Effects that ping nothing, such as a hidden button, a
 * turned guard or a new parent, are read from the objects themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/activities/ButtonEventsAssign.h"
#include "game/activities/ButtonInvoker.h"
#include "game/activities/DelayTriggerEvent.h"
#include "game/activities/LookAtTrigger.h"
#include "game/activities/TriggerEvents.h"
#include "engine/core/SceneGraph.h"
#include "engine/input/Input.h"
#include "engine/inputscript/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/Recorder.h"
#include "game/support/HubScene.h"
#include "support/GameFixture.h"

namespace {

using testing_support::Recorder;
using Calls = std::vector<std::string>;

// What the event lists did, without the recorders' own lifecycle hooks.
Calls Events() {
  Calls out;
  for (const std::string& c : Recorder::Calls()) {
    // Takes the part after the last dot: "enter.Ping" gives "Ping" and is kept, "enter.Awake"
    // gives "Awake" and is dropped. Without a dot rfind returns npos, and npos + 1 wraps to 0, so
    // the whole string is compared; that is how the plain entry "other" used further down gets
    // through.
    const std::string hook = c.substr(c.rfind('.') + 1);
    if (hook != "Awake" && hook != "OnEnable" && hook != "Start" && hook != "Update" && hook != "OnDisable" &&
        hook != "OnDestroy") {
      out.push_back(c);
    }
  }
  return out;
}

// Event lists call Recorder.Ping on objects named after what happened, so the shared call list
// reads as the order of events: "enter.Ping", "condA.Ping", ... The player is the hub scene's,
// at (0, 0, -10).
const std::string kScene = testing_support::HubScene(R"(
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
  # Arms the action button on entry and switches itself off, collider first as the levels have it.
  - name: Kiosk
    transform: {position: [0, 0, 20]}
    components:
      - BoxCollider: {isTrigger: true, size: [2, 2, 2]}
      - TriggerEvents:
          OnTriggerEnterEvent:
            - {target: Kiosk, call: ButtonEventsAssign.AssignEvents}
            - {target: Kiosk, call: GameObject.SetActive, arg: false}
          OnTriggerExitEvent: [{target: exit, call: Recorder.Ping}]
      - ButtonEventsAssign:
          OnButtonClick: [{target: press, call: Recorder.Ping}]
  - name: Carrier
    transform: {position: [20, 0, 0]}
    components:
      - BoxCollider: {isTrigger: true, size: [2, 2, 2]}
      - MakeChildEvent: {}
  - name: Lookout
    transform: {position: [-20, 0, 0]}
    components:
      - BoxCollider: {isTrigger: true, size: [2, 2, 2]}
      - LookAtTrigger:
          Looker: [Guard A, Guard B]
          OnTriggerEnterEvent: [{target: enter, call: Recorder.Ping}]
          OnTriggerExitEvent: [{target: exit, call: Recorder.Ping}]
  - {name: Guard A, transform: {position: [-25, 0, 5]}}
  - {name: Guard B, transform: {position: [-15, 0, 5], rotation: [0, -90, 0]}}
  - name: Bell
    components: [Button: {onClick: [{target: rung, call: Recorder.Ping}]}]
  - name: Bell Ringer
    components: [ButtonInvoker: {Button: Bell}]
  - name: Bell Assign
    components: [ButtonEventsAssign: {Button: Bell, OnButtonClick: [{target: press, call: Recorder.Ping}]}]
  - name: Idle Ringer
    components: [ButtonInvoker: {}]
  - name: CondA
    components: [ConditionalTriggerEvents: {OnTriggerEvent: [{target: condA, call: Recorder.Ping}]}]
  - name: CondB
    components: [ConditionalTriggerEvents: {OnTriggerEvent: [{target: condB, call: Recorder.Ping}]}]
  - {name: enter, components: [Recorder: {}]}
  - {name: exit, components: [Recorder: {}]}
  - {name: press, components: [Recorder: {}]}
  - {name: rung, components: [Recorder: {}]}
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
)");

// Each test begins with the scene loaded, one frame run and the call list empty. The one-second
// EventTriggersDelay on Delay is already counting by then, and it pings the same "fired" recorder
// as the countdowns do.
class EventComponentsTest : public testing_support::GameFixture {
 protected:
  EventComponentsTest() {
    // The world's input takes ownership of the source; the fixture keeps a plain pointer so that a
    // test can script presses later.
    input = &World().GetInput().AddSource(std::make_unique<engine::ScriptedInput>());
    LoadScene("Events", kScene);
    Frames(1);
    // Drops what the recorders noted while the scene was loaded and its first frame ran.
    Recorder::Calls().clear();
  }
  // Places the object at once and then runs frames, so that physics notices the overlap beginning
  // or ending before the caller looks at the events. The object does not sweep through what lies
  // between: going from z = -10 to z = 20 passes the Zone at the origin without entering it.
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
  // The conditional event stays attached after firing: it runs again on later entries in this
  // test, and never on the exits, because it sits in the enter slot.
  Zone().AddOnEnterConditionalEvent(Cond("CondA"));
  MoveTo("Nurse", {0, 0, 0});
  EXPECT_TRUE(Events().empty());
  MoveTo("Player", {0, 0, 0});
  EXPECT_EQ(Events(), (Calls{"enter.Ping", "condA.Ping"}));
  Recorder::Calls().clear();
  MoveTo("Player", {0, 0, -10});
  EXPECT_EQ(Events(), Calls{"exit.Ping"});

  // The whole reaction, list and then conditional event, runs once for each matching tag. Two
  // "Player" entries therefore give enter, condA, enter, condA, not both lists followed by both
  // conditionals.
  Zone().TriggerTags = {"Player", "Nurse", "Player"};
  Recorder::Calls().clear();
  MoveTo("Player", {0, 0, 0});
  EXPECT_EQ(Events(), (Calls{"enter.Ping", "condA.Ping", "enter.Ping", "condA.Ping"})) << "listed twice, runs twice";
  // Cleared while the player is still inside, so the walk out matches no tag and the exit list
  // stays silent.
  Zone().TriggerTags.clear();
  Recorder::Calls().clear();
  MoveTo("Player", {0, 0, -10});
  EXPECT_TRUE(Events().empty());
}

// Both slots follow one rule; each case runs on the enter slot (fired by walking in) and on the
// exit slot (fired by walking out again).
TEST_F(EventComponentsTest, ConditionalSlotsReplaceRemoveAndSkipTheDestroyed) {
  // Pointers to members let the same cases drive either slot: how to attach, how to remove, and
  // which list belongs to the host.
  struct Slot {
    const char* name;
    void (game::TriggerEvents::*add)(game::ConditionalTriggerEvents*);
    void (game::TriggerEvents::*remove)();
    engine::EventList game::TriggerEvents::*list;
    const char* own;  // what the host's own list pings
  };
  const Slot slots[] = {
      {"enter", &game::TriggerEvents::AddOnEnterConditionalEvent, &game::TriggerEvents::RemoveOnEnterConditionalEvent,
       &game::TriggerEvents::OnTriggerEnterEvent, "enter.Ping"},
      {"exit", &game::TriggerEvents::AddOnExitConditionalEvent, &game::TriggerEvents::RemoveOnExitConditionalEvent,
       &game::TriggerEvents::OnTriggerExitEvent, "exit.Ping"},
  };
  // setUp runs after the scene is loaded and before the walk that is measured; conditional holds
  // the pings expected after the host's own.
  struct Case {
    const char* name;
    std::function<void(const Slot&)> setUp;
    std::vector<const char*> conditional;  // after the host's own list
  };
  auto add = [this](const Slot& slot, const char* cond) { (Zone().*slot.add)(Cond(cond)); };
  // The last case attaches CondB from inside the host's own list and expects it to run in that
  // same firing, so the slot has to be read after the list has run, not before. Its listener
  // copies add and slot because it is called later, when setUp has already returned.
  const std::vector<Case> cases{
      {"attached", [&](const Slot& slot) { add(slot, "CondA"); }, {"condA.Ping"}},
      {"replaced", [&](const Slot& slot) { add(slot, "CondA"); add(slot, "CondB"); }, {"condB.Ping"}},
      {"removed", [&](const Slot& slot) { add(slot, "CondA"); (Zone().*slot.remove)(); }, {}},
      {"removed while empty", [&](const Slot& slot) { (Zone().*slot.remove)(); }, {}},
      {"destroyed", [&](const Slot& slot) { add(slot, "CondA"); Graph().DestroyImmediate(Object("CondA")); }, {}},
      {"attached by the host's own list",
       [&](const Slot& slot) { (Zone().*slot.list).AddListener([add, slot] { add(slot, "CondB"); }); },
       {"condB.Ping"}},
  };
  for (const Slot& slot : slots) {
    for (const Case& c : cases) {
      // A fresh scene for each of the twelve runs, since attached events, added listeners and a
      // destroyed CondA would otherwise carry over into the next case.
      LoadScene("Events", kScene);
      Frames(1);
      const bool exitSlot = slot.list == &game::TriggerEvents::OnTriggerExitEvent;
      c.setUp(slot);
      // An exit needs an entry first. Clearing the calls after this step drops the pings of
      // walking in, so that what remains comes from walking out.
      if (exitSlot) MoveTo("Player", {0, 0, 0});
      Recorder::Calls().clear();
      MoveTo("Player", exitSlot ? engine::Vec3(0, 0, -10) : engine::Vec3(0, 0, 0));
      Calls expected{slot.own};
      expected.insert(expected.end(), c.conditional.begin(), c.conditional.end());
      EXPECT_EQ(Events(), expected) << slot.name << " slot, " << c.name;
    }
  }
}

TEST_F(EventComponentsTest, AssignedButtonActsOnceThenHidesAndTheLaterAssignerWins) {
  EXPECT_FALSE(Object("HUD/Action").ActiveSelf()) << "the HUD hides its action button";
  auto& zone = *Object("Zone").GetComponent<game::ButtonEventsAssign>();
  // Runs after the assigner's own OnButtonClick list, in the same press.
  zone.AddConditionalEvent(Cond("CondA"));
  zone.AssignEvents();
  EXPECT_TRUE(Object("HUD/Action").ActiveSelf());
  EXPECT_EQ(zone.Button.Get(), &Action()) << "the HUD's action button is taken and kept";
  // Click reports whether the press was carried out. This one acts and hides the button, which is
  // why the same call returns false a few lines below.
  EXPECT_TRUE(Action().Click());
  EXPECT_EQ(Events(), (Calls{"press.Ping", "condA.Ping"}));
  EXPECT_FALSE(Object("HUD/Action").ActiveSelf());
  EXPECT_FALSE(Action().Click()) << "hidden: no second press";

  // Two assigners in turn: only the later one's press runs.
  auto& other = *Graph().CreateObject("Other").AddComponent<game::ButtonEventsAssign>();
  // Pushes straight into the shared call list, as this object is made in code and has no recorder
  // to ping.
  other.OnButtonClick.AddListener([] { Recorder::Calls().push_back("other"); });
  Recorder::Calls().clear();
  zone.AssignEvents();
  // Neither assigner names a button in the scene, so both arm the HUD's action button. The second
  // assignment has to displace the first one's listener; otherwise "press.Ping" would appear next
  // to "other".
  other.AssignEvents();
  Action().Click();
  EXPECT_EQ(Events(), Calls{"other"});
}

TEST_F(EventComponentsTest, LeavingTheZoneHidesItsAssignedButton) {
  // The player has to be inside first, or there would be no exit to react to.
  MoveTo("Player", {0, 0, 0});
  // Armed by hand, because the zone's enter list does nothing but ping. Its exit list does not
  // mention the button either, so the hiding below comes from the components and not from the
  // scene's wiring.
  Object("Zone").GetComponent<game::ButtonEventsAssign>()->AssignEvents();
  EXPECT_TRUE(Object("HUD/Action").ActiveSelf());
  MoveTo("Player", {0, 0, -10});
  EXPECT_FALSE(Object("HUD/Action").ActiveSelf());
}

TEST_F(EventComponentsTest, AZoneThatSwitchesItselfOffOnEntryKeepsTheButtonItArmed) {
  // The Kiosk's enter list arms the button first and then switches the Kiosk off. An exit heard
  // after that would have pinged "exit" and hidden the button, as happens with a zone that stays
  // active. The press still works although the assigner's object is inactive by then.
  MoveTo("Player", {0, 0, 20});
  EXPECT_FALSE(Object("Kiosk").ActiveSelf());
  EXPECT_TRUE(Object("HUD/Action").ActiveSelf()) << "its own exit went unheard: the button stays";
  EXPECT_TRUE(Events().empty()) << ::testing::PrintToString(Events());
  EXPECT_TRUE(Action().Click());
  EXPECT_EQ(Events(), Calls{"press.Ping"});
}

TEST_F(EventComponentsTest, ButtonInvokerRunsDesignerCallsAndListenersAsAPressWould) {
  // Adds a second reaction to the Bell, whose onClick in the scene already pings "rung". The
  // designer's call runs first and the listener added here follows.
  Object("Bell Assign").GetComponent<game::ButtonEventsAssign>()->AssignEvents();
  auto& ringer = *Object("Bell Ringer").GetComponent<game::ButtonInvoker>();
  ringer.OnClickInvokeButtton();
  EXPECT_EQ(Events(), (Calls{"rung.Ping", "press.Ping"}));
  EXPECT_FALSE(Object("Bell").ActiveSelf()) << "the armed press acted and hid its button";
  Recorder::Calls().clear();
  // The armed press hid the Bell. Showing it again makes the second ring a test of the missing
  // listener, not of a hidden button.
  Object("Bell").SetActive(true);
  ringer.OnClickInvokeButtton();
  EXPECT_EQ(Events(), Calls{"rung.Ping"}) << "the press unbound its listener";
  Recorder::Calls().clear();
  // This invoker has no Button set, and invoking it must do nothing.
  Object("Idle Ringer").GetComponent<game::ButtonInvoker>()->OnClickInvokeButtton();
  EXPECT_TRUE(Events().empty());
}

// The lookers turn toward the entering player as seen from the zone's own position, not their own:
// the player at the zone's +X side turns both to face +X.
TEST_F(EventComponentsTest, LookoutTurnsItsLookersAsSeenFromTheZoneAndLeavesThemOnExit) {
  // The Lookout's box reaches from x = -21 to -19, so -19.5 is inside it and due +X of its centre
  // at -20.
  MoveTo("Player", {-19.5f, 0, 0});
  EXPECT_EQ(Events(), Calls{"enter.Ping"});
  // Guard A stands at (-25, 0, 5) and Guard B at (-15, 0, 5), so looking from their own places
  // they would face different ways. Guard B also starts at a yaw of -90, half a turn from the
  // result, which shows that its own rotation has no say in it.
  for (const char* guard : {"Guard A", "Guard B"}) {
    EXPECT_LT(engine::Angle(Object(guard).GetTransform().Rotation(), engine::Euler(0, 90, 0)), 0.1f) << guard;
  }
  Recorder::Calls().clear();
  // Ten units off along Z: a looker still following the player would now turn away from +X.
  MoveTo("Player", {-20, 0, -10});
  EXPECT_EQ(Events(), Calls{"exit.Ping"});
  EXPECT_LT(engine::Angle(Object("Guard B").GetTransform().Rotation(), engine::Euler(0, 90, 0)), 0.1f)
      << "not turned back";
}

// Above 100 frames per second the turn is partial: a slerp by deltaTime * 100, always starting
// from the zone's own rotation, so calling again in the same frame gets no further.
TEST_F(EventComponentsTest, LookAtIsSmoothedAboveAHundredFramesPerSecond) {
  auto& lookout = *Object("Lookout").GetComponent<game::LookAtTrigger>();
  engine::Transform& guard = Object("Guard B").GetTransform();
  engine::Transform& target = Object("Guard A").GetTransform();
  target.SetPosition({-10, 0, 0});  // due +X of the zone
  // Sets the delta time that LookAt reads: 1/200 s × 100 = 0.5, half of the turn from the zone's
  // yaw of 0 to 90, hence 45.
  World().Frame(1.0f / 200);
  lookout.LookAt(&target, &guard);
  EXPECT_LT(engine::Angle(guard.Rotation(), engine::Euler(0, 45, 0)), 0.1f) << "half way from the zone's rotation";
  // A turn that went on from the guard's current rotation would reach 67.5 here.
  lookout.LookAt(&target, &guard);
  EXPECT_LT(engine::Angle(guard.Rotation(), engine::Euler(0, 45, 0)), 0.1f);
  // 1/50 s × 100 = 2, which is more than a whole turn needs; the result stops at 90 and does not
  // overshoot.
  World().Frame(1.0f / 50);
  lookout.LookAt(&target, &guard);
  EXPECT_LT(engine::Angle(guard.Rotation(), engine::Euler(0, 90, 0)), 0.1f) << "at 50 frames per second: at once";
  lookout.LookAt(nullptr, &guard);
  EXPECT_LT(engine::Angle(guard.Rotation(), engine::Euler(0, 90, 0)), 0.1f) << "no target: nothing";
}

TEST_F(EventComponentsTest, CountdownLabelReadsThreeDownToZeroThenHidesAndFires) {
  auto& delay = *Object("Delay").GetComponent<game::DelayTriggerEvent>();
  engine::Text& label = *Object("Delay/Label").GetComponent<engine::Text>();
  Seconds(1.5);  // let the EventTriggersDelay on the same object fire first
  // The other component's ping went to the same "fired" recorder. Left in the list, it would end
  // the loop below before the countdown had begun.
  Recorder::Calls().clear();
  delay.TriggerEvent(3);
  // Seeded before any frame runs, because the call itself writes the first number. The set folds
  // the many frames that show the same number into one entry, so it proves which numbers appeared
  // but not their order.
  std::set<std::string> shown{label.GetText()};
  EXPECT_EQ(label.GetText(), "3");
  // The frame limit ends the loop if the countdown never fires, so a broken one fails the checks
  // below instead of hanging the test.
  while (Events().empty() && Time().FrameCount() < 1000) {
    EXPECT_TRUE(Object("Delay/Label").ActiveSelf());
    Frames(1);
    shown.insert(label.GetText());
  }
  EXPECT_EQ(shown, (std::set<std::string>{"3", "2", "1", "0"}));
  EXPECT_FALSE(Object("Delay/Label").ActiveSelf());
  // The wait before the call, three seconds of countdown and one frame; the tolerance is three
  // frames at 60 per second.
  EXPECT_NEAR(Time().GameTime(), 1.5 + 3.0 + 1.0 / 60, 0.05);
}

TEST_F(EventComponentsTest, ZeroCountdownFiresWithinTheCallWithALabelAndNextFrameWithout) {
  Seconds(1.5);
  Recorder::Calls().clear();
  // With a label, the events run before TriggerEvent returns, so a caller must be ready for their
  // effects at once. The variant without a label leaves the call first and fires in the next
  // frame.
  Object("Delay").GetComponent<game::DelayTriggerEvent>()->TriggerEvent(0);
  EXPECT_EQ(Events(), Calls{"fired.Ping"});
  Recorder::Calls().clear();
  Object("Plain Delay").GetComponent<game::DelayTriggerEvent>()->TriggerEvent(0);
  EXPECT_TRUE(Events().empty());
  Frames(1);
  EXPECT_EQ(Events(), Calls{"fired.Ping"});
}

TEST_F(EventComponentsTest, WithoutALabelTheCountdownIsAPlainWaitOfGameTime) {
  auto& delay = *Object("Plain Delay").GetComponent<game::DelayTriggerEvent>();
  // Needed even though Plain Delay has no such timer: the EventTriggersDelay on the object Delay
  // pings the same recorder and would be counted here.
  Seconds(1.5);
  Recorder::Calls().clear();
  Time().SetTimeScale(0.5f);
  delay.TriggerEvent(3);
  // 5.9 s of frames at half speed are 2.95 s of game time, just short of three; the 0.2 s that
  // follow bring it to 3.05.
  Seconds(5.9);
  EXPECT_TRUE(Events().empty()) << "three seconds of game time are six of frames at half speed";
  Seconds(0.2);
  EXPECT_EQ(Events(), Calls{"fired.Ping"});
  // Leaves time for a second firing to show up if the wait were to repeat.
  Seconds(5);
  EXPECT_EQ(Events(), Calls{"fired.Ping"}) << "once";
}

// Each call runs its own countdown: two calls fire twice, and with one label both write to it
// (the later-started one last in a frame), the first to finish hiding it until the other shows
// it again on its next step.
TEST_F(EventComponentsTest, TwoCountdownsAtOnceBothFire) {
  Seconds(1.5);
  Recorder::Calls().clear();
  Object("Plain Delay").GetComponent<game::DelayTriggerEvent>()->TriggerEvent(1);
  Object("Plain Delay").GetComponent<game::DelayTriggerEvent>()->TriggerEvent(1);
  Seconds(1.1);
  EXPECT_EQ(Events(), (Calls{"fired.Ping", "fired.Ping"}));

  Recorder::Calls().clear();
  auto& delay = *Object("Delay").GetComponent<game::DelayTriggerEvent>();
  engine::Text& label = *Object("Delay/Label").GetComponent<engine::Text>();
  delay.TriggerEvent(3);
  // Started second, so its "1" overwrites the "3" the first call has just written.
  delay.TriggerEvent(1);
  EXPECT_EQ(label.GetText(), "1");
  while (Events().empty() && Time().FrameCount() < 1000) Frames(1);
  EXPECT_EQ(Events(), Calls{"fired.Ping"}) << "the short one first";
  EXPECT_FALSE(Object("Delay/Label").ActiveSelf());
  // The longer countdown takes its step earlier in a frame, so when the shorter one finishes and
  // hides the label, that frame's showing has already happened. One more frame brings the label
  // back, with about two of the three seconds left.
  Frames(1);
  EXPECT_TRUE(Object("Delay/Label").ActiveSelf()) << "the long one shows it again";
  EXPECT_EQ(label.GetText(), "2");
  // Enough for what remains of the three-second countdown, which then hides the label for good.
  Seconds(2.1);
  EXPECT_EQ(Events(), (Calls{"fired.Ping", "fired.Ping"}));
  EXPECT_FALSE(Object("Delay/Label").ActiveSelf());
}

TEST_F(EventComponentsTest, DeactivatingCancelsDelaysAndReenablingStartsAFreshWait) {
  // Half of the one-second EnableDelay passes before the object is switched off. With the second
  // spent inactive that makes 1.5 s, so a timer that kept running would have fired by the check.
  Seconds(0.5);
  Object("Delay").SetActive(false);
  Seconds(1);
  EXPECT_TRUE(Events().empty());
  Object("Delay").SetActive(true);
  // A wait resumed from its 0.5 s would end 0.5 s after re-enabling. Silence at 0.9 s and a ping
  // by 1.1 s show that the full second starts over.
  Seconds(0.9);
  EXPECT_TRUE(Events().empty());
  Seconds(0.2);
  EXPECT_EQ(Events(), Calls{"fired.Ping"});
}

TEST_F(EventComponentsTest, MakeChildCarriesThePlayerAndLetsGoAtTheSameWorldPose) {
  MoveTo("Player", {20, 0, 0.5f});
  // The path itself is part of the check: the player is found under Carrier only once it has
  // become its child.
  EXPECT_EQ(Object("Carrier/Player").GetTransform().Position(), engine::Vec3(20, 0, 0.5f));
  Object("Carrier").GetTransform().SetPosition({30, 0, 0});
  // The carrier moved from x = 20 to 30 and took the player along by the same 10 units.
  EXPECT_NEAR(Object("Carrier/Player").GetTransform().Position().x, 30.0f, 1e-4f);
  // The carrier moves away from the player: the player leaves and is let go where it stands.
  Object("Carrier").GetTransform().SetPosition({60, 0, 0});
  // Set after the carrier's move, because a child moves with its parent: placed at 40 first, it
  // would have been carried on to 70. At 40 it is 20 units from the carrier's centre, far outside
  // a box that reaches 1 unit each way.
  Object("Carrier/Player").GetTransform().SetPosition({40, 0, 0});
  Frames(3);
  // Found without the Carrier path now; after the release the player has no parent.
  engine::GameObject& player = Object("Player");
  EXPECT_EQ(player.GetTransform().Parent(), nullptr);
  EXPECT_NEAR(player.GetTransform().Position().x, 40.0f, 1e-4f);
}

TEST_F(EventComponentsTest, BackKeyDismissesOnReleaseOnly) {
  const auto frame = Time().FrameCount();
  using Moment = engine::ScriptedInput::Moment;
  // The moments are absolute frame numbers, hence the offsets from the current count. Starting at
  // frame 10, the key is down in frames 11 to 13 and released in 14, so three frames leave the
  // popup open and the fourth closes it.
  input->HoldButton(std::string(engine::Input::kBackKey), Moment::Frame(frame + 1), Moment::Frame(frame + 4));
  Frames(3);
  EXPECT_TRUE(Object("Popup").ActiveSelf()) << "held, not released";
  Frames(1);
  EXPECT_FALSE(Object("Popup").ActiveSelf());
}

}  // namespace
