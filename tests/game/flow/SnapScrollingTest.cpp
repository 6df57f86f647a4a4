/*
 * Loads a scene with a three-panel carousel and checks the layout, selection, scaling and gliding
 * that SnapScrolling produces over simulated frames. The fixture's constructor loads the scene and
 * runs one frame, so the panels are already laid out when a test body begins. A test then sets the
 * hold flag through Scrolling, puts the row somewhere with Place, runs frames, and reads back
 * transforms, dots or the scroll rectangle's inertia. That order matters, because a position or
 * velocity given by Place only stands until the next frame works on it. The last test swaps in a
 * scene with most of the data left out.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/flow/SnapScrolling.h"
#include "support/GameFixture.h"

namespace {

using game::SnapScrolling;

// The prefab's width of 600 and the panOffset of 50 give the 650 spacing that the tests count in.
// Movement is Unrestricted so that a test can put the row past its left end. Of the two dot
// colours, the second marks the selected panel.
constexpr std::string_view kCarousel = R"(
objects:
  - name: Prefab
    active: false
    components: [RectTransform: {sizeDelta: [600, 400]}]
  - name: Scroller
    components:
      - RectTransform: {sizeDelta: [600, 400]}
      - ScrollRect: {content: Scroller/Content, vertical: false, movementType: Unrestricted}
    children:
      - name: Content
        components:
          - RectTransform: {}
          - SnapScrolling:
              panCount: 3
              panOffset: 50
              snapSpeed: 10
              scaleOffset: 1
              scaleSpeed: 10
              panPrefab: Prefab
              scrollRect: Scroller
              instPans: [Scroller/Content/A, Scroller/Content/B, Scroller/Content/C]
              dots: [Dots/0, Dots/1, Dots/2]
              dot_Colors: [[1, 1, 1, 1], [1, 0, 0, 1]]
              dot_imgs: [null, null]
        children:
          - {name: A, components: [RectTransform: {}]}
          - {name: B, components: [RectTransform: {}]}
          - {name: C, components: [RectTransform: {}]}
  - name: Dots
    children:
      - {name: "0", components: [Image: {}]}
      - {name: "1", components: [Image: {}]}
      - {name: "2", components: [Image: {}]}
)";

class SnapScrollingTest : public testing_support::GameFixture {
 protected:
  SnapScrollingTest() {
    LoadScene("Menu", kCarousel);
    Frames(1);
  }
  SnapScrolling& Carousel() { return *Object("Scroller/Content").GetComponent<SnapScrolling>(); }
  engine::ScrollRect& Scroll() { return *Object("Scroller").GetComponent<engine::ScrollRect>(); }
  engine::RectTransform& Content() { return *Object("Scroller/Content").GetComponent<engine::RectTransform>(); }
  float X(std::string_view panel) { return Object(panel).GetComponent<engine::RectTransform>()->AnchoredPosition().x; }
  float ScaleTowardAfter(std::string_view panel, int frames) {
    Frames(frames);
    return Object(panel).GetTransform().LocalScale().x;
  }
  // Puts the content at `x`, moving at `speed`, without the glide of the next frame running first.
  void Place(float x, float speed = 0.0f) {
    Content().SetAnchoredPosition(engine::Vec2(x, 0.0f));
    // The velocity is written even when it is 0, so that speed left over from an earlier case does
    // not carry into the next frame.
    Scroll().SetVelocity(engine::Vec2(speed, 0.0f));
  }
};

// Panels sit 600 + 50 = 650 apart. The stored positions are the negated ones because the content
// moves left to centre a panel: with the content at -650, panel B at 650 lands on 0.
TEST_F(SnapScrollingTest, PanelsAreLaidOutARowApartWithTheirCentringPositions) {
  EXPECT_EQ(X("Scroller/Content/A"), 0);
  EXPECT_EQ(X("Scroller/Content/B"), 650);
  EXPECT_EQ(X("Scroller/Content/C"), 1300);
  EXPECT_EQ(Carousel().PanelPositions(), (std::vector<engine::Vec2>{{0, 0}, {-650, 0}, {-1300, 0}}));
  EXPECT_EQ(Object("Dots/0").GetComponent<engine::Image>()->GetColor(), engine::Color(1, 0, 0, 1)) << "panel 0 selected";
}

TEST_F(SnapScrollingTest, TheCentredPanelGrowsToward1Point3AndItsNeighboursShrinkToward0Point8) {
  Carousel().Scrolling(true);  // hold the row at panel 1
  Place(-650);
  // Scaling eases in over many frames, so the test gives it three seconds to come within 0.001 of
  // its limits.
  Seconds(3);
  EXPECT_NEAR(Object("Scroller/Content/B").GetTransform().LocalScale().x, 1.3f, 1e-3f);
  EXPECT_NEAR(Object("Scroller/Content/A").GetTransform().LocalScale().x, 0.8f, 1e-3f);
  EXPECT_NEAR(Object("Scroller/Content/C").GetTransform().LocalScale().y, 0.8f, 1e-3f);
  EXPECT_NEAR(Object("Dots/1").GetTransform().LocalScale().x, 1.3f, 1e-3f);
  EXPECT_EQ(Carousel().SelectedPanel(), 1);
  // Exact equality works because the row is held and was placed with zero velocity, so nothing
  // moves it.
  EXPECT_EQ(Content().AnchoredPosition().x, -650) << "held: no glide";
}

TEST_F(SnapScrollingTest, AFastFlickCoastsAndASlowOneGlidesToTheNearestPanel) {
  struct Case {
    float speed;
    bool glides;
    bool inertiaAfter;
  };
  // One frame from `speed` at -600, released or held; the glide is the difference between the two
  // (the scroll rectangle's own coasting moves both alike).
  const auto frameFrom = [&](float speed, bool held) {
    // Inertia is switched on again before each run, since a slow released run turns it off and the
    // setting would otherwise leak into the next.
    Scroll().SetInertia(true);
    Carousel().Scrolling(held);
    Place(-600, speed);
    Frames(1);
    return Content().AnchoredPosition().x;
  };
  // The speeds sit around the limits: 500 is too fast to glide, 400 still glides but keeps
  // inertia, and -399 glides and loses it.
  for (const Case c : {Case{500, false, true}, Case{400, true, true}, Case{-399, true, false}}) {
    const float held = frameFrom(c.speed, true);
    // The released run comes second, so the inertia read on the next line is what releasing left
    // behind.
    const float released = frameFrom(c.speed, false);
    EXPECT_EQ(Scroll().Inertia(), c.inertiaAfter) << c.speed;
    if (c.glides && c.inertiaAfter) {
      EXPECT_LT(released, held - 1.0f) << c.speed << ": glides toward panel 1 at -650";
    } else if (c.glides) {
      // The held run is no baseline here: it keeps its inertia and coasts left, while the released
      // one has lost it. The check is therefore against the start, and the glide alone must carry
      // the row from -600 past -601.
      EXPECT_LT(released, -601.0f) << c.speed << ": glides, and inertia no longer carries it";
    } else {
      EXPECT_EQ(released, held) << c.speed << ": coasts";
    }
  }
  Carousel().Scrolling(false);
  Place(-600, 0);
  Seconds(3);
  EXPECT_NEAR(Content().AnchoredPosition().x, -650, 0.01f);
}

// At -325 the row is 325 away from both 0 and -650, so the tie goes to the lower index. Holding
// keeps a glide from moving the row off the midpoint.
TEST_F(SnapScrollingTest, HalfwayBetweenTwoPanelsTheLeftOneIsSelected) {
  Carousel().Scrolling(true);
  Place(-325);
  Frames(1);
  EXPECT_EQ(Carousel().SelectedPanel(), 0);
}

TEST_F(SnapScrollingTest, HoldingTheScrollerKeepsInertiaEvenAtTheEnds) {
  Carousel().Scrolling(true);
  Place(100, 50);  // past the left end, slow
  Frames(2);
  EXPECT_TRUE(Scroll().Inertia());
  // Only the hold flag changes here, with no new Place, so the loss of inertia can be put down to
  // the release.
  Carousel().Scrolling(false);
  Frames(1);
  EXPECT_FALSE(Scroll().Inertia()) << "released at the end: cut at once";
}

TEST_F(SnapScrollingTest, MissingSceneDataIsNamedAndTheCarouselStaysStill) {
  LoadScene("Bad", R"(
objects:
  - name: Scroller
    components: [RectTransform: {}, ScrollRect: {content: Scroller/Content}]
    children:
      - name: Content
        components: [RectTransform: {}, SnapScrolling: {panCount: 2, scrollRect: Scroller}]
)");
  // All the missing pieces are expected in one error message and in this order. The panel and dot
  // counts are measured against panCount, which is 2 in this scene.
  Frames(2);
  EXPECT_TRUE(log_.Contains(
      "SnapScrolling stays still: instPans has 0 of 2 panels; dots has 0 of 2; dot_imgs needs 2 sprites; dot_Colors needs 2 colours",
      engine::LogLevel::Error));
}

}  // namespace
