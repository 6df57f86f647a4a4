/*
 * Loads small scenes as text, drives the widgets through their public calls and checks what comes
 * out. In the button and slider scenes the widget's own event is wired to a Recorder labelled C,
 * so `Pings("C")` shows whether the scene's call ran, while listeners added in code are counted
 * separately. Pointer tests go through the `EventSystem` that `Current` finds for a scene graph,
 * and the gate cases call `Click` directly. The anchor test needs no scene and builds its own
 * world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/SceneGraph.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "UiFixture.h"

namespace {

using engine::Button;
using engine::CanvasGroup;
using engine::EventSystem;
using engine::Slider;

// Play sits under two canvas groups, Canvas and Panel, so a test can change the far one, the near
// one or both. Label has no Button, which makes it the place to test a press that must climb. The
// accessors are public because the case setups are free functions and lambdas, which can't reach
// protected members.
class ButtonTest : public ui_test::UiFixture {
 protected:
  ButtonTest() {
    LoadScene("Menu", R"(
objects:
  - name: Events
    components: [EventSystem: {}]
  - name: Canvas
    components: [RectTransform: {}, CanvasGroup: {}]
    children:
      - name: Panel
        components: [RectTransform: {}, CanvasGroup: {}]
        children:
          - name: Play
            components:
              - RectTransform: {}
              - Button: {onClick: [{target: Counter, call: Recorder.Ping}]}
            children:
              - name: Label
                components: [RectTransform: {}, Text: {text: Play}]
  - name: Counter
    components: [Recorder: {Label: C}]
)");
  }

 public:
  // For the case tables.
  Button& Play() { return Get<Button>("Canvas/Panel/Play"); }
  CanvasGroup& Group(std::string_view path) { return Get<CanvasGroup>(path); }
  engine::GameObject& Node(std::string_view path) { return Object(path); }
};

// `setup` runs on the loaded scene before the click. `clicks` is the expected answer of `Click`
// and also decides whether both kinds of listener run. `name` becomes part of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct GateCase {
  const char* name;
  std::function<void(ButtonTest&)> setup;
  bool clicks;
};

class ButtonGateTest : public ButtonTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(ButtonGateTest, ClickRunsTheListOnlyWhenTheButtonTakesInput) {
  GetParam().setup(*this);
  int runtime = 0;
  // Counted apart from the scene's call to C, so a refused click has to hold back both lists, and
  // an accepted one runs both once.
  Play().OnClick().AddListener([&] { ++runtime; });
  EXPECT_EQ(Play().Click(), GetParam().clicks);
  EXPECT_EQ(Pings("C"), GetParam().clicks ? 1 : 0);
  EXPECT_EQ(runtime, GetParam().clicks ? 1 : 0);
}

// The test calls `setup` unconditionally, and calling an empty `std::function` throws, so the
// plain case needs a real function.
void Nothing(ButtonTest&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonGateTest,
    ::testing::Values(
        GateCase{"Plain", Nothing, true},
        GateCase{"NotInteractable", [](ButtonTest& t) { t.Play().SetInteractable(false); }, false},
        GateCase{"ComponentDisabled", [](ButtonTest& t) { t.Play().SetEnabled(false); }, false},
        GateCase{"ObjectInactive",
                 [](ButtonTest& t) { t.Node("Canvas/Panel/Play").SetActive(false); }, false},
        GateCase{"AncestorInactive",
                 [](ButtonTest& t) { t.Node("Canvas").SetActive(false); }, false},
        GateCase{"GroupAboveNotInteractable",
                 [](ButtonTest& t) { t.Group("Canvas").SetInteractable(false); }, false},
        GateCase{"GroupNotInteractableButDisabled",
                 [](ButtonTest& t) {
                   // Forbids input and then disables the same group: the click is expected to
                   // pass, so a disabled group's settings must not count.
                   auto& g = t.Group("Canvas");
                   g.SetInteractable(false);
                   g.SetEnabled(false);
                 },
                 true},
        GateCase{"NearerGroupIgnoresTheForbiddingOne",
                 [](ButtonTest& t) {
                   // Canvas forbids input, but Panel is nearer to the button and cuts off the
                   // groups above it, so the refusal never reaches Play.
                   t.Group("Canvas").SetInteractable(false);
                   t.Group("Canvas/Panel").SetIgnoreParentGroups(true);
                 },
                 true},
        GateCase{"TransparentGroupStillInteractable",
                 [](ButtonTest& t) { t.Group("Canvas").SetAlpha(0.0f); }, true}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, PointerPressReachesTheButtonFromAChildAndSelectsIt) {
  EventSystem* events = EventSystem::Current(Graph());
  ASSERT_NE(events, nullptr);
  // The press lands on Label and must climb to Play: one ping, and the selection is the button's
  // object rather than the one that was hit.
  EXPECT_TRUE(events->Press(Object("Canvas/Panel/Play/Label")));
  EXPECT_EQ(Pings("C"), 1);
  EXPECT_EQ(events->SelectedGameObject(), &Object("Canvas/Panel/Play"));
}

TEST_F(ButtonTest, PointerInputIsRefusedWithoutAnActiveDispatcherOrThroughAGroupThatLetsItPass) {
  Group("Canvas/Panel").SetBlocksRaycasts(false);
  EXPECT_FALSE(EventSystem::Current(Graph())->Press(Object("Canvas/Panel/Play")));
  Group("Canvas/Panel").SetBlocksRaycasts(true);

  // Kept from before the deactivation, because `Current` returns null afterwards. Pressing through
  // the old pointer checks that the dispatcher itself refuses too.
  EventSystem* events = EventSystem::Current(Graph());
  Object("Events").SetActive(false);
  EXPECT_EQ(EventSystem::Current(Graph()), nullptr) << "deactivating the dispatcher blocks input";
  EXPECT_FALSE(events->Press(Object("Canvas/Panel/Play")));
  EXPECT_EQ(Pings("C"), 0);

  Object("Events").SetActive(true);
  EXPECT_TRUE(EventSystem::Current(Graph())->Press(Object("Canvas/Panel/Play")));
  EXPECT_EQ(Pings("C"), 1);
}

TEST_F(ButtonTest, EachWorldHasItsOwnDispatcher) {
  engine::World other(Options());
  EXPECT_EQ(EventSystem::Current(other.Graph()), nullptr) << "this fixture's dispatcher is not the other world's";
  other.Graph().CreateObject("Events").AddComponent<EventSystem>();
  EXPECT_NE(EventSystem::Current(other.Graph()), nullptr);
  // Asked again after the other world got its dispatcher: the lookup depends on the graph passed
  // in, not on which dispatcher was made last.
  EXPECT_EQ(EventSystem::Current(Graph()), Object("Events").GetComponent<EventSystem>());
}

TEST_F(ButtonTest, AListenerThatHidesTheButtonDuringTheClickRunsOnce) {
  // As an armed action button does: the press handler removes itself and hides the button.
  Play().OnClick().AddListener([&] {
    // Empties the listener list from inside one of its own entries, so the click in progress must
    // cope with the list changing while it runs.
    Play().OnClick().RemoveAllListeners();
    Object("Canvas/Panel/Play").SetActive(false);
  });
  EXPECT_TRUE(EventSystem::Current(Graph())->Press(Object("Canvas/Panel/Play")));
  // Refused because the object is now inactive, which keeps C at one ping.
  EXPECT_FALSE(EventSystem::Current(Graph())->Press(Object("Canvas/Panel/Play")));
  EXPECT_EQ(Pings("C"), 1);
}

TEST_F(ButtonTest, CanvasGroupsCombine) {
  Group("Canvas").SetAlpha(0.5f);
  Group("Canvas/Panel").SetAlpha(0.5f);
  const engine::GameObject& label = Object("Canvas/Panel/Play/Label");
  // Label has no group of its own, so the groups above multiply: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(label), 0.25f);
  EXPECT_FLOAT_EQ(Group("Canvas/Panel").EffectiveAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(Object("Counter")), 1.0f) << "no group above";

  Group("Canvas/Panel").SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(label), 0.5f);
  // Switched back first, so the 0.5 that follows comes from Canvas being disabled and not from
  // Panel ignoring it.
  Group("Canvas/Panel").SetIgnoreParentGroups(false);
  Group("Canvas").SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(label), 0.5f) << "a disabled group counts for nothing";

  // Alpha is held to 0..1: 7 is stored as 1 and -1 as 0. `Alpha` reads the group's own value,
  // without its parents.
  Group("Canvas/Panel").SetAlpha(7.0f);
  EXPECT_FLOAT_EQ(Group("Canvas/Panel").Alpha(), 1.0f);
  Group("Canvas/Panel").SetAlpha(-1.0f);
  EXPECT_FLOAT_EQ(Group("Canvas/Panel").Alpha(), 0.0f);
}

class SliderTest : public ui_test::UiFixture {
 protected:
  SliderTest() {
    LoadScene("Loading", R"(
objects:
  - name: Bar
    components:
      - Slider: {minValue: 0, maxValue: 1, value: 0.25, onValueChanged: [{target: Counter, call: Recorder.Ping}]}
  - name: Counter
    components: [Recorder: {Label: C}]
)");
    // Added after the scene is loaded, so the starting value 0.25 does not show up in `seen`.
    Bar().ValueListeners().Add([this](float v) { seen.push_back(v); });
  }
  Slider& Bar() { return Get<Slider>("Bar"); }
  std::vector<float> seen;
};

// `min` may be greater than `max`. The value then stays between the two all the same: for 5..1,
// setting 0 gives 1 and setting 9 gives 5.
struct SliderCase {
  float min, max;
  bool whole;
  float set;
  float expected;
};

TEST_F(SliderTest, ValuesAreClampedAndRounded) {
  const SliderCase cases[] = {
      {0, 1, false, 0.5f, 0.5f},  {0, 1, false, 1.5f, 1.0f},  {0, 1, false, -3.0f, 0.0f}, {0, 10, true, 2.4f, 2.0f},
      {0, 10, true, 2.6f, 3.0f},  {0, 10, true, 12.0f, 10.0f}, {5, 1, false, 0.0f, 1.0f},  {5, 1, false, 9.0f, 5.0f},
      {-2, 2, true, -0.4f, 0.0f},
  };
  for (const SliderCase& c : cases) {
    // The rows share one slider, so the last row's range and rounding are opened up first;
    // otherwise they would limit the next row's values.
    Bar().SetWholeNumbers(false);
    Bar().SetMinValue(-100.0f);
    Bar().SetMaxValue(100.0f);
    Bar().SetValue(c.set);
    Bar().SetMinValue(c.min);
    Bar().SetMaxValue(c.max);
    Bar().SetWholeNumbers(c.whole);
    // Set again because changing the range can itself move the value; this way the check starts
    // from the row's raw number, such as 2.6 rounding to 3.
    Bar().SetValue(c.set);
    EXPECT_FLOAT_EQ(Bar().Value(), c.expected) << "range " << c.min << ".." << c.max << (c.whole ? " whole" : "")
                                               << ", set " << c.set;
  }
}

TEST_F(SliderTest, ValueChangedFiresOncePerChange) {
  EXPECT_FLOAT_EQ(Bar().Value(), 0.25f) << "from the scene";
  Bar().SetValue(0.5f);
  Bar().SetValue(0.5f);
  Bar().SetValue(2.0f);  // clamps to 1: a change
  Bar().SetValue(3.0f);  // still 1: none
  // Moves the value without telling anyone, so 0.1 is missing from `seen`; the next line then
  // pulls it down to 0.05 and does notify.
  Bar().SetValueWithoutNotify(0.1f);
  Bar().SetMaxValue(0.05f);  // the range moves under the value: a change
  // NaN is unequal to everything, itself included, so a plain test for "has it changed" would let
  // it through and notify.
  Bar().SetValue(std::nanf(""));
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.05f}));
  EXPECT_EQ(Pings("C"), 3) << "the designer-wired list runs beside the listeners";
  EXPECT_FLOAT_EQ(Bar().Value(), 0.05f) << "NaN is refused";
}

TEST_F(SliderTest, AListenerBoundToADestroyedObjectIsSkipped) {
  int heard = 0;
  // Tied to the Recorder on Counter, unlike the listener from the constructor, which has no owner.
  // The scene's own call targets Counter as well, so it also loses its target below.
  Bar().ValueListeners().Add(Get<testing_support::Recorder>("Counter"), [&](float) { ++heard; });
  Graph().DestroyImmediate(Object("Counter"));
  Bar().SetValue(0.9f);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(seen, std::vector<float>{0.9f}) << "free listeners still run";
}

TEST_F(SliderTest, AValueOutOfRangeInTheSceneReadsClampedAndWideningTheRangeKeepsIt) {
  LoadScene("Odd", "objects:\n  - name: Bar\n    components: [Slider: {maxValue: 1, value: 5}]\n");
  EXPECT_FLOAT_EQ(Bar().Value(), 1.0f);
  Bar().SetMaxValue(10.0f);
  // The value stays 1 and does not spring back to the scene's 5. On the range 0..10 that is 1 / 10
  // = 0.1.
  EXPECT_FLOAT_EQ(Bar().Value(), 1.0f);
  EXPECT_FLOAT_EQ(Bar().NormalizedValue(), 0.1f);
}

TEST(RectTransformTest, SizesAndPositionsFollowTheAnchors) {
  engine::World world;
  engine::GameObject& parentObject = world.Graph().CreateObject("Parent");
  auto& parent = *parentObject.AddComponent<engine::RectTransform>();
  parent.SetSizeDelta({400.0f, 200.0f});
  engine::GameObject& childObject = world.Graph().CreateObject("Child", &parentObject.GetTransform());
  auto& child = *childObject.AddComponent<engine::RectTransform>();

  // Anchors on opposite corners span the whole parent, and the delta is added to that: 400 - 20 =
  // 380 and 200 - 20 = 180.
  child.SetAnchorMin({0.0f, 0.0f});
  child.SetAnchorMax({1.0f, 1.0f});
  child.SetSizeDelta({-20.0f, -20.0f});
  EXPECT_EQ(child.Size(), engine::Vec2(380.0f, 180.0f)) << "stretched: the parent's size plus the delta";
  EXPECT_EQ(child.PositionInParent(), engine::Vec2(0.0f, 0.0f));

  // Both anchors now meet at the middle of the left edge, so the span is zero and the size is the
  // delta alone. Positions count from the parent's centre, which puts that edge at -200, and 10 to
  // the right is -190.
  child.SetAnchorMin({0.0f, 0.5f});
  child.SetAnchorMax({0.0f, 0.5f});
  child.SetPivot({0.0f, 0.5f});
  child.SetSizeDelta({50.0f, 50.0f});
  child.SetAnchoredPosition({10.0f, 0.0f});
  EXPECT_EQ(child.Size(), engine::Vec2(50.0f, 50.0f));
  EXPECT_EQ(child.PositionInParent(), engine::Vec2(-190.0f, 0.0f)) << "10 units right of the parent's left edge";
  // Measured from the pivot, which is at the left edge and half way up: 0 across and -25 down for
  // a height of 50.
  EXPECT_EQ(child.RectMin(), engine::Vec2(0.0f, -25.0f));
}

}  // namespace
