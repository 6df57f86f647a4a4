/*
 * Tests how a ScrollRect moves its content under drags, inertia and direct positioning. The
 * fixture loads a sideways scroller, and Swipe feeds the EventSystem one drag position per frame,
 * so the release has a speed measured over time. The ScrollRect moves the content, while a
 * DragProbe on the same object notes each drag call it gets together with the content position at
 * that moment. Coasting, spring-back and edge limits then show in the content's position and
 * velocity as further frames run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/reflect/Reflection.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "UiFixture.h"

namespace {

using engine::EventSystem;
using engine::PointerEventData;
using engine::ScrollRect;
using engine::Vec2;

// A game component beside the scroll rectangle, as a paging selector sits: it records the drags
// it receives and where the content was at that moment.
class DragProbe : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
 public:
  std::vector<std::string> calls;
  // Runs parallel to calls: entry i is the content's x when call i arrived.
  std::vector<float> contentX;
  void OnBeginDrag(const PointerEventData&) override { Record("begin"); }
  void OnDrag(const PointerEventData& d) override { Record("drag " + std::to_string(static_cast<int>(d.delta.x))); }
  void OnEndDrag(const PointerEventData&) override { Record("end"); }
  static void Reflect(engine::TypeBuilder<DragProbe>&) {}

 private:
  void Record(std::string call) {
    calls.push_back(std::move(call));
    contentX.push_back(GetComponent<ScrollRect>()->Content()->AnchoredPosition().x);
  }
};
// The probe has no fields to set, but it must be registered so that the YAML in Load can create it
// by name.
REGISTER_COMPONENT(DragProbe);

class ScrollRectTest : public ui_test::UiFixture {
 protected:
  // A 300 × 200 viewport over a 900 × 200 row of pages, scrolling sideways.
  void Load(const std::string& movement) {
    // The content is 900 wide in a 300 wide viewport, so 600 units can scroll. Position 0 is the
    // middle, and the edges lie at +300 and -300.
    LoadScene("Pages", R"(
objects:
  - name: Events
    components: [EventSystem: {}]
  - name: Canvas
    components: [RectTransform: {sizeDelta: [1280, 720]}]
    children:
      - name: Scroller
        components:
          - RectTransform: {sizeDelta: [300, 200]}
          - ScrollRect: {content: Canvas/Scroller/Content, vertical: false, movementType: )" +
                            movement + R"(}
          - DragProbe: {}
        children:
          - name: Content
            components: [RectTransform: {sizeDelta: [900, 200]}]
)");
  }
  ScrollRect& Scroll() { return Get<ScrollRect>("Canvas/Scroller"); }
  DragProbe& Probe() { return Get<DragProbe>("Canvas/Scroller"); }
  Vec2 ContentPosition() { return Scroll().Content()->AnchoredPosition(); }
  EventSystem& Events() { return *EventSystem::Current(Graph()); }

  // Drags from x = 0 by `step` units per frame for `frames` frames, then lets go.
  void Swipe(float step, int frames) {
    // The drag starts on the content and has to find its way up to the scroller, its parent. A
    // failed ASSERT leaves only this helper, so the calling test would carry on.
    ASSERT_TRUE(Events().BeginDrag(Object("Canvas/Scroller/Content"), Vec2(0.0f)));
    for (int i = 1; i <= frames; ++i) {
      // The pointer position is absolute, so a step of -10 sends -10, -20, -30. The constant 40
      // adds a vertical part that a sideways scroller must ignore.
      Events().Drag(Vec2(step * static_cast<float>(i), 40.0f));
      Frames(1);
    }
    Events().EndDrag(Vec2(step * static_cast<float>(frames), 40.0f));
  }
};

TEST_F(ScrollRectTest, InertiaDecaysAtTheDecelerationRateAndStops) {
  Load("Unrestricted");
  Scroll().SetVelocity(Vec2(-1000.0f, 0.0f));
  float previous = 1000.0f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    const float speed = std::fabs(Scroll().Velocity().x);
    ASSERT_LT(speed, previous) << "frame " << i;
    previous = speed;
  }
  EXPECT_NEAR(Scroll().Velocity().x, -135.0f, 1.0f) << "0.135 of the speed is left after one second";
  // Each frame decays the speed, then moves by it: the sum of v0 r^(k/60) / 60 for k = 1..60.
  EXPECT_NEAR(ContentPosition().x, -424.8f, 1.0f);

  Seconds(5.0);
  // After six seconds pure decay would still leave about 1000 * 0.135^6 = 0.006, so an exact zero
  // needs a cut-off.
  EXPECT_EQ(Scroll().Velocity(), Vec2(0.0f)) << "slow coasting stops outright";
  const Vec2 rest = ContentPosition();
  Seconds(1.0);
  EXPECT_EQ(ContentPosition(), rest);
}

TEST_F(ScrollRectTest, CoastingRunsInUnscaledTimeAndInertiaOffDropsTheVelocity) {
  Load("Unrestricted");
  Time().SetTimeScale(0.0f);
  Scroll().SetVelocity(Vec2(-1000.0f, 0.0f));
  // Game time stands still at scale 0, yet the decay must match the run at normal scale.
  Seconds(1.0);
  EXPECT_NEAR(Scroll().Velocity().x, -135.0f, 1.0f);

  Scroll().SetInertia(false);
  const Vec2 before = ContentPosition();
  Frames(1);
  EXPECT_EQ(Scroll().Velocity(), Vec2(0.0f));
  EXPECT_EQ(ContentPosition(), before);
}

TEST_F(ScrollRectTest, DragsMoveTheContentAndReachComponentsAndListenersBesideIt) {
  Load("Unrestricted");
  std::vector<std::string> heard;
  Scroll().BeginDragListeners().Add([&](const PointerEventData&) { heard.push_back("begin"); });
  Scroll().DragMoveListeners().Add([&](const PointerEventData&) { heard.push_back("drag"); });
  Scroll().EndDragListeners().Add([&](const PointerEventData&) { heard.push_back("end"); });

  Swipe(-10.0f, 3);
  EXPECT_EQ(Probe().calls, (std::vector<std::string>{"begin", "drag -10", "drag -10", "drag -10", "end"}));
  EXPECT_EQ(Probe().contentX, (std::vector<float>{0, -10, -20, -30, -30})) << "the content has moved when they hear of it";
  EXPECT_EQ(heard, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
  EXPECT_EQ(ContentPosition(), Vec2(-30.0f, 0.0f)) << "the vertical part of the drag is ignored";
  EXPECT_FALSE(Scroll().IsDragging());
  // Ten units per frame at 60 frames a second is about -600 units per second, so the bound leaves
  // a wide margin.
  EXPECT_LT(Scroll().Velocity().x, -100.0f) << "released with the drag's speed";
  Frames(1);
  EXPECT_LT(ContentPosition().x, -30.0f) << "and coasts on";
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAndClampedContentStopsAtTheEdge) {
  Load("Elastic");
  Swipe(60.0f, 10);  // 600 units right: 300 past the left edge of the content
  const float stretched = ContentPosition().x;
  EXPECT_GT(stretched, 300.0f);
  EXPECT_LT(stretched, 450.0f) << "dragging past the edge moves the content less and less";
  Seconds(2.0);
  EXPECT_NEAR(ContentPosition().x, 300.0f, 1.0f);
  EXPECT_EQ(Scroll().Velocity(), Vec2(0.0f));

  Load("Clamped");
  Swipe(60.0f, 10);
  EXPECT_FLOAT_EQ(ContentPosition().x, 300.0f);
  Scroll().SetVelocity(Vec2(2000.0f, 0.0f));
  Frames(5);
  EXPECT_FLOAT_EQ(ContentPosition().x, 300.0f);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTheLeftEdgeToTheRightEdge) {
  Load("Unrestricted");
  Scroll().Content()->SetAnchoredPosition(Vec2(300.0f, 0.0f));
  EXPECT_FLOAT_EQ(Scroll().NormalizedPosition().x, 0.0f);
  Scroll().Content()->SetAnchoredPosition(Vec2(-300.0f, 0.0f));
  EXPECT_FLOAT_EQ(Scroll().NormalizedPosition().x, 1.0f);
  Scroll().SetVelocity(Vec2(-50.0f, 0.0f));
  // The position maps as x = 300 - 600 * n, so 0.25 gives 150. Setting it also cancels the
  // velocity given just before, or the content would coast away from the target.
  Scroll().SetNormalizedPosition(Vec2(0.25f, 0.0f));
  EXPECT_FLOAT_EQ(ContentPosition().x, 150.0f);
  EXPECT_EQ(Scroll().Velocity(), Vec2(0.0f));
  // Content and viewport are both 200 high, so there is no vertical range to divide by and the
  // result must be 0.
  EXPECT_FLOAT_EQ(Scroll().NormalizedPosition().y, 0.0f) << "no taller than the viewport";
}

TEST_F(ScrollRectTest, DeactivatingTheDispatcherEndsADragAndRefusesNewOnes) {
  Load("Unrestricted");
  EventSystem& events = Events();
  ASSERT_TRUE(events.BeginDrag(Object("Canvas/Scroller"), Vec2(0.0f)));
  events.Drag(Vec2(-20.0f, 0.0f));
  // No frame runs after this call, so the drag must end inside SetActive itself.
  Object("Events").SetActive(false);
  EXPECT_EQ(Probe().calls.back(), "end");
  EXPECT_FALSE(Scroll().IsDragging());
  EXPECT_FALSE(events.BeginDrag(Object("Canvas/Scroller"), Vec2(0.0f)));
  EXPECT_FALSE(events.Drag(Vec2(-40.0f, 0.0f)));
  EXPECT_EQ(ContentPosition(), Vec2(-20.0f, 0.0f));
}

// Builds on the plain world fixture, which leaves out the UISystem that UiFixture adds.
class ScrollRectWithoutSystemTest : public testing_support::WorldFixture {};

TEST_F(ScrollRectWithoutSystemTest, EnablingTellsHowToAddTheUiStep) {
  LoadScene("Bare", "objects:\n  - name: S\n    components: [RectTransform: {}, ScrollRect: {}]\n");
  EXPECT_EQ(log_.Count("ScrollRect cannot move: the world has no UISystem (add one with World::AddSystem<UISystem>)"), 1);
}

}  // namespace
