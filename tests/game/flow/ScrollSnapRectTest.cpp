/*
 * Tests the level selection: page layout, swipes and easing, arrows, locks, page markers and the
 * load of a chosen level. Selection() generates the scene text for a given number of pages, the
 * fixture loads it, and input arrives through the EventSystem, a button's click event or direct
 * calls on the selector. Content and pages move in opposite directions: to show a page on the
 * right, the content moves left, to a negative x. Unlock state comes from preferences, which must
 * be written before the scene is loaded.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/ScrollSnapRect.h"
#include "game/services/AdService.h"
#include "game/support/RecordingSender.h"
#include "support/GameFixture.h"

namespace {

using game::ScrollSnapRect;

// A level selection of `levels` pages in a viewport `width` units wide.
std::string Selection(int levels, float width = 300.6f, const std::string& scroll = "horizontal: true, vertical: false",
                      const std::string& indicator = "") {
  // Built side by side: pages holds the child objects, and list holds their paths for the Levels
  // field. Both use the same index, so entry i of Levels is the page named Level i.
  std::string pages, list;
  for (int i = 0; i < levels; ++i) {
    const std::string n = std::to_string(i);
    // The page's button passes its own index to Select_Level, so pressing it in a test runs the
    // same handler that the tests also call directly. Indentation is part of the scene format, so
    // this text must line up with the children list it is inserted into.
    pages += "          - name: Level " + n + R"(
            components: [RectTransform: {}, Button: {onClick: [{target: Selector, call: ScrollSnapRect.Select_Level, arg: )" + n + R"(}]}]
            children:
              - {name: Art}
              - {name: Lock}
              - {name: First Locked, active: false}
)";
    // The separator goes before each entry but the first, which leaves no trailing comma in the
    // list.
    list += (i ? ", " : "") + std::string("Selector/Content/Level ") + n;
  }
  // std::to_string writes six decimals, so 300.6f becomes 300.600006 and its whole part is still
  // 300. The indicator text lands among the ScrollSnapRect fields and needs their ten-space
  // indent. The result ends inside the top-level object list, so a test can append more objects to
  // it.
  return R"(
objects:
  - name: Events
    components: [EventSystem: {}]
  - name: Selector
    components:
      - RectTransform: {sizeDelta: [)" + std::to_string(width) + R"(, 500]}
      - ScrollRect: {content: Selector/Content, )" + scroll + R"(, movementType: Unrestricted, inertia: false}
      - ScrollSnapRect:
          prevButton: Prev
          nextButton: Next
          Levels: [)" + list + R"(]
          Button_Sound: Sounds
          Select_Sound: Sounds
          Loading: Loading
          Event_System: Events
          Loading_Slider: Loading/Slider
          Loading_Text: Loading/Text
)" + indicator + R"(
    children:
      - name: Content
        components: [RectTransform: {}]
        children:
)" + pages + R"(
  - {name: Prev, components: [Button: {}]}
  - {name: Next, components: [Button: {}]}
  - {name: Sounds, components: [AudioSource: {}]}
  - name: Loading
    active: false
    children:
      - {name: Slider, components: [Slider: {}]}
      - {name: Text, components: [Text: {}]}
)";
}

class ScrollSnapRectTest : public testing_support::GameFixture {
 protected:
  ScrollSnapRectTest() { sender = &testing_support::KeepRecordingSender(World()); }
  // The locks are worked out as the scene starts, so a test sets UnLocked_Activity before it calls
  // this.
  void LoadSelection(int levels, float width = 300.6f) {
    LoadScene("Level_Selection", Selection(levels, width));
    Frames(1);
  }
  ScrollSnapRect& Selector() { return *Object("Selector").GetComponent<ScrollSnapRect>(); }
  engine::RectTransform& Content() { return *Object("Selector/Content").GetComponent<engine::RectTransform>(); }
  bool Shown(const std::string& path) { return Object(path).ActiveSelf(); }
  // Drags the content `dx` units sideways over `seconds` of real time and lets go.
  void Drag(float dx, double seconds) {
    engine::EventSystem& events = *Object("Events").GetComponent<engine::EventSystem>();
    const engine::Vec2 start(500.0f, 200.0f);
    events.BeginDrag(Object("Selector"), start);
    // A first move of zero distance, so the drag begins with the content where it was.
    events.Drag(start);
    // At 60 frames a second 0.2 seconds are 12 frames and 0.6 are 36. Adding 0.5 rounds to the
    // nearest whole frame, so a product that lands just under 12 is not cut to 11.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int f = 1; f <= frames; ++f) {
      Frames(1);
      // Equal steps, each after a frame has run, so the duration is real to the code that times
      // the swipe. The last step is already at the full dx, and letting go adds no movement.
      events.Drag(start + engine::Vec2(dx * static_cast<float>(f) / static_cast<float>(frames), 0.0f));
    }
    events.EndDrag(start + engine::Vec2(dx, 0.0f));
  }
  // Button_Sound and Select_Sound share one source in this scene, so the count covers both.
  int Plays() { return Object("Sounds").GetComponent<engine::AudioSource>()->PlayCount(); }
  testing_support::RecordingSender* sender = nullptr;
};

TEST_F(ScrollSnapRectTest, LayoutUsesTheTruncatedViewportWidthInWholeUnits) {
  LoadSelection(3);
  EXPECT_EQ(Content().SizeDelta(), engine::Vec2(900, 0));
  // Three pages of 300 make 900 units, centred on zero: the page centres are at -300, 0 and 300.
  // The content goes to the negative of a page's centre to show it, which gives the positions 300,
  // 0 and -300 below.
  EXPECT_EQ(Object("Selector/Content/Level 0").GetComponent<engine::RectTransform>()->AnchoredPosition(), engine::Vec2(-300, 0));
  EXPECT_EQ(Object("Selector/Content/Level 2").GetComponent<engine::RectTransform>()->AnchoredPosition(), engine::Vec2(300, 0));
  EXPECT_EQ(Selector().PagePositions(), (std::vector<engine::Vec2>{{300, 0}, {0, 0}, {-300, 0}}));
  EXPECT_EQ(Content().AnchoredPosition(), engine::Vec2(300, 0)) << "starting page 0";
  EXPECT_EQ(sender->sent, std::vector<std::string>{"Level Selection"});
  const auto& calls = World().Platform().Calls();
  ASSERT_GE(calls.size(), 2u);
  // Looks at the last two calls alone, so earlier platform calls do not matter, but the order of
  // these two does.
  EXPECT_EQ(calls[calls.size() - 2].kind, engine::PlatformServices::Call::Kind::CollectGarbage);
  EXPECT_EQ(calls.back().kind, engine::PlatformServices::Call::Kind::UnloadUnusedAssets);
}

TEST_F(ScrollSnapRectTest, ConfusingDirectionWarnsAndPagesHorizontally) {
  LoadScene("Level_Selection", Selection(2, 300, "horizontal: true, vertical: true"));
  Frames(1);
  EXPECT_TRUE(log_.Contains("Confusing setting of horizontal/vertical direction. Default set to horizontal.", engine::LogLevel::Warning));
  EXPECT_EQ(Content().SizeDelta(), engine::Vec2(600, 0));
}

TEST_F(ScrollSnapRectTest, DragsTurnAPageOnlyWhenFastShortAndFarEnough) {
  struct Case {
    float dx;
    double seconds;
    int page;
  };
  // From page 1 (content at 0) of three 300-wide pages; dx < 0 moves the content left (next).
  for (const Case c : {Case{-150, 0.2, 2}, Case{150, 0.2, 0}, Case{-150, 0.4, 1}, Case{-120, 0.4, 1}, Case{-320, 0.2, 2},
                       Case{-80, 0.2, 1}}) {
    // Reloaded for each case, so no drag starts from where the last one ended.
    LoadSelection(3);
    Selector().SetPage(1);
    Drag(c.dx, c.seconds);
    EXPECT_EQ(Selector().CurrentPage(), c.page) << c.dx << " in " << c.seconds << " s";
    Seconds(2);
    // Exact equality is possible because easing finishes by placing the content on the page
    // position, not merely close to it.
    EXPECT_EQ(Content().AnchoredPosition(), Selector().PagePositions()[static_cast<size_t>(c.page)]) << "comes to rest on the page";
    EXPECT_FALSE(Selector().IsEasing());
  }
}

TEST_F(ScrollSnapRectTest, NextScreenOnTheLastPageStaysThereAndStillPlaysTheSound) {
  LoadSelection(3);
  Selector().SetPage(2);
  // Taken just before the click, so sounds played by the setup do not count.
  const int before = Plays();
  // Invoking the event directly reaches the handler whether or not the arrow is shown, and Next is
  // hidden on the last page.
  Object("Next").GetComponent<engine::Button>()->OnClick().Invoke();
  EXPECT_EQ(Selector().CurrentPage(), 2);
  EXPECT_EQ(Plays(), before + 1);
  engine::TraceRecord sample;
  Selector().AddWatchFields(sample);
  EXPECT_EQ(std::get<int64_t>(*engine::FindField(sample, "ScrollSnapRect.page")), 2) << "--watch shows the page it stays on";
  EXPECT_TRUE(Shown("Prev"));
  EXPECT_FALSE(Shown("Next"));
}

TEST_F(ScrollSnapRectTest, EasingSnapsOnceWithinHalfAUnitAndStopsInertia) {
  LoadSelection(3);
  Selector().LerpToPage(1);
  // Page 1 rests at (0, 0). Half a unit squared is 0.25, and 0.49 squared is 0.2401, so the
  // content is just inside the limit.
  Content().SetAnchoredPosition(engine::Vec2(0.0f, 0.49f));  // squared distance 0.24
  // Given a value first, so the zero expected below is a change and not the starting state.
  Object("Selector").GetComponent<engine::ScrollRect>()->SetVelocity(engine::Vec2(50, 0));
  Frames(1);
  EXPECT_EQ(Content().AnchoredPosition(), engine::Vec2(0, 0));
  EXPECT_FALSE(Selector().IsEasing());
  EXPECT_EQ(Object("Selector").GetComponent<engine::ScrollRect>()->Velocity(), engine::Vec2(0, 0));
}

TEST_F(ScrollSnapRectTest, LocksFollowTheUnlockedLevelAndWatchingOpensTheNext) {
  // The stored number is the highest open index, not a count: 2 opens levels 0, 1 and 2. Level 3
  // is then the first locked one and carries the marker, while 4 has a lock without it.
  World().Preferences().SetInt("UnLocked_Activity", 2);
  LoadSelection(6);
  for (int i = 0; i <= 2; ++i) {
    EXPECT_FALSE(Shown("Selector/Content/Level " + std::to_string(i) + "/Lock")) << i;
    EXPECT_FALSE(Shown("Selector/Content/Level " + std::to_string(i) + "/First Locked")) << i;
  }
  EXPECT_TRUE(Shown("Selector/Content/Level 3/Lock"));
  EXPECT_TRUE(Shown("Selector/Content/Level 3/First Locked"));
  EXPECT_FALSE(Shown("Selector/Content/Level 4/First Locked"));
  // Three steps from page 0 bring level 3, the first locked one, on to the screen before it is
  // unlocked.
  Selector().NextScreen();
  Selector().NextScreen();
  Selector().NextScreen();
  auto& level3 = *Object("Selector/Content/Level 3").GetComponent<engine::Button>();
  EXPECT_FALSE(level3.Interactable()) << "its lock shows";

  // Forgets ads requested so far, so the single rewarded video counted below comes from the
  // unlock.
  World().Service<game::AdService>().Clear();
  Selector().UnlockOnWatch();
  EXPECT_FALSE(Shown("Selector/Content/Level 3/Lock"));
  // The marker moves on to the new first locked level, and the stored index rises from 2 to 3 with
  // it.
  EXPECT_TRUE(Shown("Selector/Content/Level 4/First Locked"));
  EXPECT_EQ(World().Preferences().GetInt("UnLocked_Activity"), 3);
  EXPECT_TRUE(level3.Interactable());
  EXPECT_EQ(World().Service<game::AdService>().Count(game::AdService::Kind::RewardedVideo), 1);
}

// On a fresh install (only level 0 open) of three levels: a slow swipe eases to the nearest page
// without the lock refresh, yet no locked level's button opens it, pressed on its page or off it,
// and the arrows still follow the page.
TEST_F(ScrollSnapRectTest, ASlowSwipeOrAPressOffThePageOpensNoLockedLevelAndTheArrowsFollowThePage) {
  struct Case {
    int from;
    float dx;
    int page;
    bool prev, next;
  };
  // Page positions are 300, 0 and -300. From page 0, -300 ends at 0, page 1, and -600 ends at
  // -300, page 2; from page 2, 600 returns to 300, page 0. At 0.6 seconds these are too slow for a
  // swipe. A dx of 0 makes no drag and tests the page as loaded.
  for (const Case c : {Case{0, -300, 1, true, true}, Case{0, -600, 2, true, false}, Case{2, 600, 0, false, true},
                       Case{0, 0, 0, false, true}}) {
    LoadSelection(3);
    Selector().SetPage(c.from);
    if (c.dx != 0) Drag(c.dx, 0.6);
    Seconds(2);
    const std::string at = "from page " + std::to_string(c.from) + " by " + std::to_string(c.dx);
    ASSERT_EQ(Selector().CurrentPage(), c.page) << at;
    EXPECT_EQ(Shown("Prev"), c.prev) << at;
    EXPECT_EQ(Shown("Next"), c.next) << at;
    for (int level = 0; level < 3; ++level) {
      const auto& button = *Object("Selector/Content/Level " + std::to_string(level)).GetComponent<engine::Button>();
      EXPECT_EQ(button.Interactable(), level == 0) << at << ": level " << level;
    }
    engine::EventSystem& events = *Object("Events").GetComponent<engine::EventSystem>();
    // Pressed through the EventSystem, so a button that is not interactable can refuse, which
    // invoking its click event would not test.
    events.Press(Object("Selector/Content/Level 1"));
    events.Press(Object("Selector/Content/Level 2"));
    // Select_Level stores this key, so its absence shows that neither press reached it.
    EXPECT_FALSE(World().Preferences().HasKey("Activity")) << at;
    EXPECT_FALSE(Shown("Loading")) << at;
  }
}

TEST_F(ScrollSnapRectTest, WithEveryLevelUnlockedNoFirstLockedMarkerShows) {
  // Beyond the last index of four pages, so no page comes after the unlocked range and the marker
  // has nowhere to go.
  World().Preferences().SetInt("UnLocked_Activity", 9);
  LoadSelection(4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(Shown("Selector/Content/Level " + std::to_string(i) + "/Lock")) << i;
    EXPECT_FALSE(Shown("Selector/Content/Level " + std::to_string(i) + "/First Locked")) << i;
  }
}

TEST_F(ScrollSnapRectTest, ChoosingLevelFourStoresItReportsItAndLoadsGameplayWithAReadout) {
  WriteScene("Gameplay", "objects: [{name: Hub}]");
  World().Preferences().SetInt("UnLocked_Activity", 5);
  LoadSelection(6);
  Selector().Select_Level(4);
  EXPECT_EQ(World().Preferences().GetInt("Activity"), 4);
  EXPECT_EQ(sender->sent.back(), "Level_Selected = 4");
  EXPECT_TRUE(Shown("Loading"));
  // The object holding the EventSystem is switched off, so no second level can be pressed during
  // the load.
  EXPECT_FALSE(Shown("Events")) << "input blocked while loading";
  EXPECT_EQ(Object("Sounds").GetComponent<engine::AudioSource>()->PlayCount(), 1);
  Seconds(1.45);
  EXPECT_EQ(World().Scenes().ActiveScene().Name(), "Level_Selection");
  // A Ref again, because the slider goes with this scene. The loop below stops when it is gone or
  // has moved, and the assertion tells which.
  const engine::Ref<engine::Slider> slider(Object("Loading/Slider").GetComponent<engine::Slider>());
  while (slider && slider->Value() == 0.0f) Frames(1);
  ASSERT_TRUE(slider);
  // This read-out cuts the fraction off where the main menu rounds: 0.456 gives 45 here.
  EXPECT_EQ(Selector().ShownPercent(), static_cast<int>(slider->Value() * 100));
  // Bounded at 30 frames, so a load that hangs fails the check below instead of blocking the run.
  for (int i = 0; i < 30 && World().Scenes().ActiveScene().Name() != "Gameplay"; ++i) Frames(1);
  EXPECT_EQ(World().Scenes().ActiveScene().Name(), "Gameplay");
}

TEST_F(ScrollSnapRectTest, PageIndicatorMarksTheNearestPageAndWarnsAboutIconsItCannotUse) {
  // The two sprites differ in size, and an icon takes the size of the sprite it shows. Reading 10
  // or 20 from its rect therefore tells unselected from selected.
  WriteAsset("ui/Dot.yaml", "Sprite: {name: Dot, width: 10, height: 10}");
  WriteAsset("ui/Big.yaml", "Sprite: {name: Big, width: 20, height: 20}");
  const std::string indicator =
      "          unselectedPage: ui/Dot.yaml\n          selectedPage: ui/Big.yaml\n          pageSelectionIcons: Icons";
  // Three icons match the three pages, but B has no Image, which makes position 1 the one that is
  // warned about.
  const std::string icons = R"(
  - name: Icons
    children:
      - {name: A, components: [RectTransform: {}, Image: {}]}
      - {name: B}
      - {name: C, components: [RectTransform: {}, Image: {}]}
)";
  LoadScene("Level_Selection", Selection(3, 300, "horizontal: true, vertical: false", indicator) + icons);
  Frames(1);
  EXPECT_TRUE(log_.Contains("Page selection icon at position 1 is missing Image component", engine::LogLevel::Warning));
  const auto size = [&](const char* icon) { return Object(std::string("Icons/") + icon).GetComponent<engine::RectTransform>()->SizeDelta(); };
  EXPECT_EQ(size("A"), engine::Vec2(20, 20));
  // Going from page 0 to page 2 passes page 1, whose icon cannot be drawn. A must still be cleared
  // and C marked.
  Selector().LerpToPage(2);
  Seconds(2);
  EXPECT_EQ(size("A"), engine::Vec2(10, 10));
  EXPECT_EQ(size("C"), engine::Vec2(20, 20)) << "the icon without an image is skipped on the way";

  // Four pages against the same three icons, which turns the indicator off with a warning.
  LoadScene("Level_Selection", Selection(4, 300, "horizontal: true, vertical: false", indicator) + icons);
  Frames(1);
  EXPECT_TRUE(log_.Contains("Different count of pages and selection icons - will not show page selection", engine::LogLevel::Warning));
}

}  // namespace
