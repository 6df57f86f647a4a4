/*
 * Runs the screen fader on simulated time and checks the overlay's alpha, its raycast blocking and
 * how often the end event fires. Each test loads its scene through LoadFader, starts a fade
 * through Fading, FadeCall or the load itself, then advances time and samples the overlay.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "game/flow/FadeCall.h"
#include "game/flow/Fading.h"
#include "support/GameFixture.h"
#include "support/Recorder.h"

namespace {

using game::Fading;
using game::FadingMode;

class FadingTest : public testing_support::GameFixture {
 protected:
  // The overlay starts inactive at alpha 0.5, a value at neither end of a fade, so a test can tell
  // an untouched overlay from a faded one. Clearing the calls lets a test load twice and count
  // afresh.
  void LoadFader(bool fadeOutOnLoad) {
    testing_support::Recorder::Calls().clear();
    LoadScene("Menu", std::string(R"(
objects:
  - name: Hub
    components: [GameManager: {}]
  - name: Counter
    components: [Recorder: {Label: End}]
  - name: Fader
    components:
      - Fading:
          Fader: Overlay
          FadeOutOnLoad: )") + (fadeOutOnLoad ? "true" : "false") + R"(
          OnFadeEnd: [{target: Counter, call: Recorder.Ping}]
      - FadeCall: {Mode: FadeIn, Speed: 2, wait: 0}
  - name: Overlay
    active: false
    components: [CanvasGroup: {alpha: 0.5}]
)");
  }
  engine::CanvasGroup& Overlay() { return *Object("Overlay").GetComponent<engine::CanvasGroup>(); }
  int Ends() {
    const auto& calls = testing_support::Recorder::Calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), "End.Ping"));
  }
  Fading& Fader() { return *Fading::Instance(World()); }
};

// Alpha holds at 1 for the 1 s wait, then falls by 1 per second: at 1.49 s it is about 0.51, and
// by 2.04 s it has reached 0. The last extra second would expose a repeated end event.
TEST_F(FadingTest, FadeOutIsOpaqueForItsWaitThenClearsAndEndsOnce) {
  LoadFader(false);
  Frames(1);
  Fader().DoFading(FadingMode::FadeOut, 1, 1);
  EXPECT_TRUE(Object("Overlay").ActiveSelf());
  EXPECT_TRUE(Overlay().BlocksRaycasts());
  Seconds(0.99);
  EXPECT_EQ(Overlay().Alpha(), 1.0f) << "starts from the far end, whatever the overlay showed";
  Seconds(0.5);
  EXPECT_NEAR(Overlay().Alpha(), 0.5f, 0.03f);
  EXPECT_EQ(Ends(), 0);
  Seconds(0.55);
  EXPECT_EQ(Overlay().Alpha(), 0.0f);
  EXPECT_FALSE(Overlay().BlocksRaycasts());
  EXPECT_TRUE(Object("Overlay").ActiveSelf()) << "stays active at alpha 0";
  Seconds(1);
  EXPECT_EQ(Ends(), 1);
}

// One frame is 1/60 s, so speed 2 gives 2/60, about 0.033, after the first frame, and the whole
// fade takes half a second.
TEST_F(FadingTest, FadeCallFadesInAtSpeedTwoFromTheNextFrame) {
  LoadFader(false);
  Frames(1);
  Object("Fader").GetComponent<game::FadeCall>()->Fade();
  EXPECT_EQ(Overlay().Alpha(), 0.0f);
  Frames(1);
  EXPECT_NEAR(Overlay().Alpha(), 2.0f / 60, 1e-4f);
  Seconds(0.5);
  EXPECT_EQ(Overlay().Alpha(), 1.0f);
  EXPECT_EQ(Ends(), 1);
}

TEST_F(FadingTest, ASecondRequestAbandonsTheFirst) {
  LoadFader(false);
  Frames(1);
  Fader().DoFading(FadingMode::FadeOut, 1, 0);
  Seconds(0.5);
  Fader().DoFading(FadingMode::FadeIn, 1, 0);
  EXPECT_EQ(Overlay().Alpha(), 0.0f) << "restarts from its own far end";
  // Long enough for both fades to finish, so a count of 1 means the first was dropped and not
  // merely delayed.
  Seconds(3);
  EXPECT_EQ(Overlay().Alpha(), 1.0f);
  EXPECT_EQ(Ends(), 1) << "only the second fade ends";
}

TEST_F(FadingTest, FadeOutOnLoadDecidesWhetherTheSceneStartsWithAFade) {
  LoadFader(false);
  Seconds(3);
  EXPECT_FALSE(Object("Overlay").ActiveSelf());
  EXPECT_EQ(Overlay().Alpha(), 0.5f);
  EXPECT_EQ(Ends(), 0);

  LoadFader(true);
  // Alpha is still 1 after half a second, so the fade on load holds before it clears; by 2.5 s it
  // is over.
  Seconds(0.5);
  EXPECT_EQ(Overlay().Alpha(), 1.0f);
  Seconds(2);
  EXPECT_EQ(Overlay().Alpha(), 0.0f);
  EXPECT_EQ(Ends(), 1);
}

TEST_F(FadingTest, DeactivatingTheFaderStopsTheFadeWithoutItsEnd) {
  LoadFader(false);
  Frames(1);
  Fader().DoFading(FadingMode::FadeOut, 1, 0);
  Seconds(0.5);
  Object("Fader").SetActive(false);
  // Sampled after the deactivation and compared exactly, so even one more step of the fade would
  // fail the test.
  const float stoppedAt = Overlay().Alpha();
  Seconds(2);
  EXPECT_EQ(Overlay().Alpha(), stoppedAt);
  EXPECT_EQ(Ends(), 0);
}

}  // namespace
