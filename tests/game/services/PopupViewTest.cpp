/*
 * Checks the component that opens a rating window and a no-connection message and logs how dialogs
 * are closed. The platform's dialogs record what is opened, and a test closes a window itself with
 * the state it wants to try. Whether the connection message may still appear is held in a static
 * flag outside the world, so it lasts across scenes and even across tests.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneGraph.h"
#include "engine/platform/NativeDialogs.h"
#include "engine/platform/PlatformServices.h"
#include "game/progress/PrefKeys.h"
#include "game/services/PopupView.h"
#include "game/support/RecordingSender.h"
#include "ServicesFixture.h"

namespace {

using engine::MessageState;
using engine::NativeDialogs;

class PopupViewTest : public testing_support::ServicesFixture {
 protected:
  // The flag is static and outlives the world. It is reset before and after each test, so neither
  // an earlier test nor a later one depends on the order they run in.
  PopupViewTest() { game::PopupView::internet = true; }
  ~PopupViewTest() override { game::PopupView::internet = true; }
  void LoadPopup() { LoadScene("Menu", "objects:\n  - name: Popup\n    components: [PopupView: {}]\n"); }
  NativeDialogs& Dialogs() { return World().Platform().Dialogs(); }
};

TEST_F(PopupViewTest, RatingWindowOpensTwoSecondsInOnlyWithPop) {
  LoadPopup();
  Seconds(3);
  EXPECT_TRUE(Dialogs().Opened().empty());

  // The recorder sits on an object that survives scene loads, so it is still the current sender
  // after the second LoadPopup.
  auto& sender = testing_support::KeepRecordingSender(World());
  game::WritePref(World(), game::PrefKeys::Pop, 1);
  game::WritePref(World(), game::PrefKeys::AmazonAds, 1);
  LoadPopup();
  // 1.9 and then 0.2 seconds put the two checks on either side of the two-second mark, counted
  // from the load.
  Seconds(1.9);
  EXPECT_TRUE(Dialogs().Opened().empty());
  Seconds(0.2);
  // With the Amazon flavour stored, the window carries the Amazon store address. Opening it also
  // reports "RUR".
  const NativeDialogs::Window expected{NativeDialogs::Kind::Rate, "Like this game?",
                                       "Please take a moment to rate it. Thanks for your support!",
                                       {"Rate Now", "Later", ""}, "amzn://apps/android?p=com.wardrounds.game"};
  ASSERT_EQ(Dialogs().Opened().size(), 1u);
  EXPECT_EQ(Dialogs().Opened()[0], expected);
  EXPECT_EQ(sender.sent, std::vector<std::string>{"RUR"});
}

TEST_F(PopupViewTest, NoConnectionShowsTheMessageOncePerRunEvenAcrossScenes) {
  World().Platform().SetInternetReachable(false);
  LoadPopup();
  Frames(2);
  ASSERT_EQ(Dialogs().Opened().size(), 1u);
  EXPECT_EQ(Dialogs().Opened()[0], (NativeDialogs::Window{NativeDialogs::Kind::Message, "No Internet!",
                                                          "Please connect to internet and try again.", {"Retry"}, ""}));
  // Regaining the connection for a frame does not re-arm the message: losing it again in a new
  // scene must leave the count at one.
  World().Platform().SetInternetReachable(true);
  Frames(1);
  World().Platform().SetInternetReachable(false);
  LoadPopup();
  Frames(3);
  EXPECT_EQ(Dialogs().Opened().size(), 1u);
  EXPECT_FALSE(game::PopupView::internet);
}

TEST_F(PopupViewTest, ClosingStatesAreLoggedWhileEnabledOnly) {
  LoadPopup();
  struct Case {
    NativeDialogs::Kind kind;
    MessageState state;
    std::string logged;  // empty: nothing
  };
  using K = NativeDialogs::Kind;
  // Each kind logs only the states it knows: CLOSED on a rating window and OK on a yes/no dialog
  // add no notice.
  const std::vector<Case> cases{
      {K::Rate, MessageState::RATED, "Rate Button pressed"},     {K::Rate, MessageState::REMIND, "Remind Button pressed"},
      {K::Rate, MessageState::DECLINED, "Declined Button pressed"}, {K::Rate, MessageState::CLOSED, ""},
      {K::Message, MessageState::OK, "Ok button Clicked"},       {K::Dialog, MessageState::YES, "Yes button pressed"},
      {K::Dialog, MessageState::NO, "No button pressed"},        {K::Dialog, MessageState::OK, ""},
  };
  for (const Case& c : cases) {
    // The entry count below is exact, so lines from earlier cases must go first. Opening and
    // closing log one line each, and a known state adds a third.
    log_.Clear();
    Dialogs().Open({c.kind, "T", "M", {"B"}, ""});
    Dialogs().Close(c.state);
    EXPECT_EQ(log_.Contains(c.logged), !c.logged.empty()) << c.logged;
    EXPECT_EQ(log_.Entries().size(), c.logged.empty() ? 2u : 3u) << c.logged;  // opened, closed, the notice
  }
  // Deactivating the object must stop it listening, so RATED, which logged a notice above, now
  // adds none.
  Object("Popup").SetActive(false);
  log_.Clear();
  Dialogs().Open({K::Rate, "T", "M", {"B"}, ""});
  Dialogs().Close(MessageState::RATED);
  EXPECT_FALSE(log_.Contains("Rate Button pressed"));
}

}  // namespace
