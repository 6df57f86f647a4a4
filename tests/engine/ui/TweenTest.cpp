/*
 * Tests Tween components and the Tweens helpers that address them by object and id. The shared
 * scene puts a fade and a scale tween on one Level object, and neither starts by itself, so each
 * test controls the timing. A helper call changes tween state and may write a value at once, while
 * the UISystem added by the base fixture advances running tweens as frames pass. Completion is
 * seen by two routes: the onComplete list in the scene, counted as pings on a Recorder, and
 * listeners added in code.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Tweens.h"
#include "UiFixture.h"

namespace {

using engine::CanvasGroup;
using engine::Tween;
using engine::Tweens;
using engine::TweenState;

// A level object as the level selection uses it: a fade and a scale tween side by side.
constexpr const char* kLevelScene = R"(
objects:
  - name: Level
    components:
      - RectTransform: {}
      - CanvasGroup: {alpha: 0}
      - Tween: {id: Fade, property: Alpha, from: 0, to: 1, duration: 1, ease: Linear, autoPlay: false,
                onComplete: [{target: Counter, call: Recorder.Ping}]}
      - Tween: {id: Scale, property: Scale, from: [0.5, 0.5, 1], to: 1, duration: 0.5, ease: Linear, autoPlay: false}
  - name: Counter
    components: [Recorder: {Label: C}]
)";

class TweenTest : public ui_test::UiFixture {
 protected:
  TweenTest() { LoadScene("Levels", kLevelScene); }
  engine::GameObject& Level() { return Object("Level"); }
  float Alpha() { return Get<CanvasGroup>("Level").Alpha(); }
  float ScaleX() { return Level().GetTransform().LocalScale().x; }
  // Searches the whole list because Level carries two tweens, and a lookup by type alone cannot
  // tell them apart. It throws on an unknown id, so a returned reference always names a real
  // tween.
  Tween& ById(std::string_view id) {
    std::vector<Tween*> all;
    Level().GetComponents<Tween>(all);
    for (Tween* t : all) {
      if (t->Id() == id) return *t;
    }
    throw std::runtime_error("no tween " + std::string(id));
  }
};

TEST_F(TweenTest, RestartMidTweenStartsOverFromTheStartValue) {
  EXPECT_EQ(Tweens::Restart(Level(), "Fade"), 1);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  Seconds(0.5);
  EXPECT_NEAR(Alpha(), 0.5f, 1e-4f);

  Tweens::Restart(Level(), "Fade");
  EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "the start value shows at once";
  Seconds(0.5);
  EXPECT_NEAR(Alpha(), 0.5f, 1e-4f) << "the full duration runs again";
  EXPECT_EQ(Pings("C"), 0);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(ById("Fade").State(), TweenState::Completed);
  EXPECT_EQ(Pings("C"), 1) << "the interrupted run never completed";
  Seconds(1.0);
  EXPECT_EQ(Pings("C"), 1);
  EXPECT_EQ(System().TweenCount(), 0u);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndFiresCompletionOnce) {
  int listened = 0;
  ById("Fade").CompleteListeners().Add([&] {
    ++listened;
    EXPECT_EQ(ById("Fade").State(), TweenState::Completed) << "listeners see the finished state";
  });
  Tweens::Restart(Level(), "Fade");
  Seconds(0.25);
  EXPECT_EQ(Tweens::Complete(Level(), "Fade"), 1);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(Pings("C"), 1);
  EXPECT_EQ(listened, 1);

  Tweens::Complete(Level(), "Fade");
  Seconds(1.0);
  EXPECT_EQ(Pings("C"), 1) << "a completed tween completes no more";
  EXPECT_EQ(Tweens::Complete(Level(), "Nope"), 0);
}

TEST_F(TweenTest, TweensWithDifferentIdsOnOneObjectAreAddressedApart) {
  Tweens::Restart(Level(), "Scale");
  EXPECT_FLOAT_EQ(ScaleX(), 0.5f);
  Seconds(0.25);
  // Half of the 0.5 s duration has passed: 0.5 + 0.5 * 0.5 = 0.75.
  EXPECT_NEAR(ScaleX(), 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "the fade was not touched";
  EXPECT_EQ(ById("Fade").State(), TweenState::Idle);

  EXPECT_EQ(Tweens::CompleteAll(Level()), 1) << "only the running tween";
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  EXPECT_EQ(ById("Fade").State(), TweenState::Idle);
  // Only the fade has an onComplete list, so finishing the scale tween pings nobody.
  EXPECT_EQ(Pings("C"), 0);
}

TEST_F(TweenTest, GameTimeScaleSlowsTweensUnlessTheyIgnoreIt) {
  LoadScene("Scaled", R"(
objects:
  - name: Scaled
    components:
      - CanvasGroup: {alpha: 0}
      - Tween: {id: Fade, to: 1, duration: 1, ease: Linear}
  - name: Realtime
    components:
      - CanvasGroup: {alpha: 0}
      - Tween: {id: Fade, to: 1, duration: 1, ease: Linear, ignoreTimeScale: true}
)");
  Frames(1);  // autoPlay restarts on the first frame
  Time().SetTimeScale(0.5f);
  Seconds(1.0);
  // One second at half speed fills half the fade. The later second at scale 0.001 adds 0.001,
  // which gives 0.501.
  EXPECT_NEAR(Get<CanvasGroup>("Scaled").Alpha(), 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(Get<CanvasGroup>("Realtime").Alpha(), 1.0f);
  Time().SetTimeScale(0.001f);  // the pause panel's scale
  Seconds(1.0);
  EXPECT_NEAR(Get<CanvasGroup>("Scaled").Alpha(), 0.501f, 1e-3f);
}

TEST_F(TweenTest, DelayHoldsTheStartValueAndLoopsEndWhereTheirDirectionSays) {
  LoadScene("Loops", R"(
objects:
  - name: Once
    components: [CanvasGroup: {}, Tween: {from: 0, to: 1, duration: 1, delay: 0.5, ease: Linear}]
  - name: Yoyo
    components: [CanvasGroup: {}, Tween: {from: 0, to: 1, duration: 1, ease: Linear, loops: 2, loopType: Yoyo}]
  - name: Forever
    components: [CanvasGroup: {}, Tween: {from: 0, to: 1, duration: 1, ease: Linear, loops: -1}]
)");
  Frames(1);
  // Timeline from here: at 0.5 s Once is just leaving its delay; at 1.5 s Yoyo and Forever are
  // half-way through their second run, one backward and one forward; at 2.5 s Once has been done
  // since 1.5 s and Yoyo since 2 s.
  Seconds(0.5);
  EXPECT_NEAR(Get<CanvasGroup>("Once").Alpha(), 0.0f, 1e-3f);
  Seconds(1.0);
  EXPECT_NEAR(Get<CanvasGroup>("Yoyo").Alpha(), 0.5f, 1e-3f) << "half-way back";
  EXPECT_NEAR(Get<CanvasGroup>("Forever").Alpha(), 0.5f, 1e-3f) << "half-way through the second run";
  Seconds(1.0);
  EXPECT_FLOAT_EQ(Get<CanvasGroup>("Once").Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(Get<CanvasGroup>("Yoyo").Alpha(), 0.0f) << "an even yoyo ends where it began";
  EXPECT_EQ(Get<Tween>("Forever").State(), TweenState::Playing);
  Seconds(10.0);
  EXPECT_EQ(Get<Tween>("Forever").State(), TweenState::Playing);
}

TEST_F(TweenTest, DisablingHoldsATweenAndDestroyingItsTargetStopsIt) {
  Tweens::Restart(Level(), "Fade");
  Seconds(0.25);
  const float held = Alpha();
  // Time spent inactive does not count: 0.25 s before, 0.5 s off and 0.25 s after leave the fade
  // at about 0.5.
  Level().SetActive(false);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Alpha(), held);
  Level().SetActive(true);
  Seconds(0.25);
  EXPECT_NEAR(Alpha(), held + 0.25f, 1e-3f);

  // This destroys the component the fade writes to, while the Tween itself stays on the object and
  // can still be queried. It must fall back to Idle, not to Completed.
  Graph().Destroy(*Level().GetComponent<CanvasGroup>());
  Seconds(1.0);
  EXPECT_EQ(ById("Fade").State(), TweenState::Idle);
  EXPECT_EQ(Pings("C"), 0) << "no completion for a tween that lost its target";
}

TEST_F(TweenTest, ACompletionListMayRestartItsOwnTween) {
  int runs = 0;
  ById("Scale").CompleteListeners().Add([&] {
    // A restart from inside the completion callback must still hold once the callback returns. Two
    // restarts make three runs of 0.5 s, which end at about 1.5 s, within the 2 s below.
    if (++runs < 3) Tweens::Restart(Level(), "Scale");
  });
  Tweens::Restart(Level(), "Scale");
  Seconds(2.0);
  EXPECT_EQ(runs, 3);
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(TweenTest, PauseAndPlayResumeWhereItStood) {
  Tween& fade = ById("Fade");
  fade.Play();
  Seconds(0.25);
  Tweens::Pause(Level(), "Fade");
  const float held = Alpha();
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Alpha(), held);
  EXPECT_EQ(Tweens::Complete(Level(), "Fade"), 1) << "a paused tween can be completed";
  EXPECT_EQ(Pings("C"), 1);
  // Restart puts alpha back to 0 and Kill follows with no frame between, so alpha stays at 0 and
  // no second ping comes.
  Tweens::Restart(Level(), "Fade");
  Tweens::Kill(Level(), "Fade");
  Seconds(2.0);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "killed where it stood";
  EXPECT_EQ(Pings("C"), 1);
}

class TweenWithoutSystemTest : public testing_support::WorldFixture {};

TEST_F(TweenWithoutSystemTest, PlayingTellsHowToAddTheUiStep) {
  LoadScene("Levels", kLevelScene);
  Tweens::Restart(Object("Level"), "Fade");
  // The second call meets the same problem, and the message must still be logged just once.
  Tweens::Restart(Object("Level"), "Fade");
  EXPECT_EQ(log_.Count("Tween 'Fade' cannot run: the world has no UISystem (add one with World::AddSystem<UISystem>)"), 1);
}

}  // namespace
