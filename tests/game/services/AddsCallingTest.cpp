/*
 * Calls the static AddsCalling functions in a headless world and checks what reaches AdService,
 * which addresses the platform is asked to open and what the screen-view sender reports. The
 * functions take only the world, so the tests steer them through stored integer preferences: store
 * flavour, family mode, pop-ups and banner kind. Results are read back from recorded requests and
 * platform calls. These pile up within a test, so the loops over ad requests and opened addresses
 * clear the record before each case.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/platform/PlatformServices.h"
#include "game/hub/ScreenViewSender.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdService.h"
#include "game/services/AddsCalling.h"
#include "game/support/RecordingSender.h"
#include "ServicesFixture.h"

namespace {

using game::AdService;
using game::AddsCalling;
namespace keys = game::PrefKeys;

using testing_support::RecordingSender;

class AddsCallingTest : public testing_support::ServicesFixture {
 protected:
  // Writes all four preferences on every call, so an argument left out resets its preference to 0:
  // Prefs(1) after Prefs(0, 0, 1, 1) also turns pop and banner off. ShowAds is not touched and
  // must be written separately.
  void Prefs(int amazon, int family = 0, int pop = 0, int banner = 0) {
    game::WritePref(World(), keys::AmazonAds, amazon);
    game::WritePref(World(), keys::IsFamily, family);
    game::WritePref(World(), keys::Pop, pop);
    game::WritePref(World(), keys::Banner, banner);
  }
  // Filters the platform's call log down to opened addresses, in call order. Other kinds of call
  // are skipped, so they cannot upset a comparison.
  std::vector<std::string> OpenedUrls() {
    std::vector<std::string> urls;
    for (const auto& call : World().Platform().Calls()) {
      if (call.kind == engine::PlatformServices::Call::Kind::OpenUrl) urls.push_back(call.argument);
    }
    return urls;
  }
};

TEST_F(AddsCallingTest, InterstitialsAndRewardedVideosFollowShowAdsAndTheStoreFlavour) {
  using K = AdService::Kind;
  struct Case {
    int amazon, showAds;
    void (*call)(engine::World&);
    int showAdsAfter;
    std::vector<AdService::Request> requests;
  };
  // Without the Amazon flavour ShowAds is a gate: 0 becomes 1 with no request, 1 requests, and 7
  // neither requests nor changes. With the flavour the gate is not applied, so 0 and 1 both
  // request and keep their value. A rewarded video ignores ShowAds, and on Amazon an interstitial
  // is requested in its place.
  const std::vector<Case> cases{
      {0, 0, AddsCalling::Show_Ads, 1, {}},  // the first request is swallowed
      {0, 1, AddsCalling::Show_Ads, 1, {{K::Interstitial, "wardrounds-interstitial"}}},
      {0, 7, AddsCalling::Show_Ads, 7, {}},
      {1, 0, AddsCalling::Show_Ads, 0, {{K::Interstitial, "wardrounds-amazon-interstitial"}}},
      {1, 1, AddsCalling::Show_Ads, 1, {{K::Interstitial, "wardrounds-amazon-interstitial"}}},
      {0, 0, AddsCalling::Show_Rewarded_Ads, 0, {{K::RewardedVideo, "wardrounds-rewarded"}}},
      {1, 0, AddsCalling::Show_Rewarded_Ads, 0, {{K::Interstitial, "wardrounds-amazon-interstitial"}}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Without this the interstitial of case 1 would still be listed in case 2, which expects no
    // request.
    World().Service<AdService>().Clear();
    Prefs(c.amazon);
    game::WritePref(World(), keys::ShowAds, c.showAds);
    c.call(World());
    EXPECT_EQ(game::ReadPref(World(), keys::ShowAds), c.showAdsAfter) << "case " << i;
    EXPECT_EQ(World().Service<AdService>().Requests(), c.requests) << "case " << i;
  }
}

TEST_F(AddsCallingTest, RatingOpensTheStorePageOfThisPackageAndReportsRU) {
  RecordingSender* sender = &testing_support::KeepRecordingSender(World());
  // The "&" shows that the package id is escaped before it joins the address: it has to arrive as
  // %26, or it would start a new query parameter.
  World().Platform().SetPackageId("com.example.ward&x");
  AddsCalling::Show_Rating(World());
  // The same call now takes the Amazon address; the first one ran with no flavour stored and took
  // the ordinary store page. Both report "RU".
  Prefs(1);
  AddsCalling::Show_Rating(World());
  EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.ward%26x",
                                                    "amzn://apps/android?p=com.example.ward%26x"}));
  EXPECT_EQ(sender->sent, (std::vector<std::string>{"RU", "RU"}));
}

TEST_F(AddsCallingTest, RatingStillOpensTheStorePageWhenTheSenderFails) {
  // The sender throws after it has kept the name. The exception must stay inside Show_Rating, and
  // the store page must open all the same.
  testing_support::KeepRecordingSender(World()).thenFail = [] { throw std::runtime_error("offline"); };
  EXPECT_NO_THROW(AddsCalling::Show_Rating(World()));
  EXPECT_EQ(OpenedUrls().size(), 1u);
}

TEST_F(AddsCallingTest, MoreGamesOpensTheMoreGamesPageOrTheRatingPageByFlavourAndFamily) {
  const std::string rating = "https://play.google.com/store/apps/details?id=com.wardrounds.game";
  struct Case {
    int amazon, family;
    std::vector<std::string> urls;
  };
  // On the ordinary store, IsFamily 0 opens the more-games page, 1 falls back to the rating page
  // and 2 opens nothing. The Amazon flavour goes to its rating page whether IsFamily is 0 or 2.
  const std::vector<Case> cases{
      {0, 0, {"https://wardrounds.example/more-games"}},
      {0, 1, {rating}},
      {0, 2, {}},
      {1, 0, {"amzn://apps/android?p=com.wardrounds.game"}},
      {1, 2, {"amzn://apps/android?p=com.wardrounds.game"}},
  };
  for (const Case& c : cases) {
    World().Platform().ClearCalls();
    Prefs(c.amazon, c.family);
    AddsCalling::More_Games(World());
    EXPECT_EQ(OpenedUrls(), c.urls) << "amazon " << c.amazon << ", IsFamily " << c.family;
  }
}

TEST_F(AddsCallingTest, BannersShowOnlyWithPopAndAFailedBannerFallsBackToTheInHouseOne) {
  // Banner is 1 but pop is 0, so no banner may be requested at all.
  Prefs(0, 0, 0, 1);
  AddsCalling::Pannels_Banner(World());
  EXPECT_FALSE(World().Service<AdService>().LastBanner());

  Prefs(0, 0, 1, 1);
  AddsCalling::Pannels_Banner(World());
  const AdService::Banner expected{.name = "defaultBanner", .unit = "wardrounds-native-banner", .width = 290,
                                   .height = 240, .position = "middle-left", .margin = 0};
  EXPECT_EQ(World().Service<AdService>().LastBanner(), expected);
  // Top_Banner has to replace the middle-left banner requested just above, which is why the
  // position is read again from the last banner.
  AddsCalling::Top_Banner(World());
  EXPECT_TRUE(World().Service<AdService>().BannerVisible());
  EXPECT_EQ(World().Service<AdService>().LastBanner()->position, "top");

  LoadScene("Menu", R"(
objects:
  - name: Ban(Clone)
    children:
      - name: House
        active: false
      - name: Other
        active: false
)");
  struct Case {
    int banner, pop;
    bool replaced;
  };
  // Only banner 2 together with pop 1 brings in the in-house banner: House becomes active and the
  // network banner goes. Banner 0 with pop, or banner 1 without it, leaves the network banner up.
  for (const Case c : {Case{0, 1, false}, Case{1, 0, false}, Case{2, 1, true}}) {
    Object("Ban(Clone)/House").SetActive(false);
    // Runs before the case's own preferences are written, so it still works with those of the
    // previous step. The first pass has pop 1 from above and puts the banner up; it then stays
    // visible until the last case takes it down.
    AddsCalling::Pannels_Banner(World());
    Prefs(0, 0, c.pop, c.banner);
    AddsCalling::Admob_Banner_Failed(World());
    EXPECT_EQ(Object("Ban(Clone)/House").ActiveSelf(), c.replaced) << "banner " << c.banner << ", POP " << c.pop;
    EXPECT_EQ(World().Service<AdService>().BannerVisible(), !c.replaced);
    EXPECT_FALSE(Object("Ban(Clone)/Other").ActiveSelf());
  }
}

TEST_F(AddsCallingTest, AnUnsetPageIsAnErrorNamingItsSettingAndNothingOpens) {
  Restart({{"store.page", ""}, {"links.moreGames", ""}});
  // More_Games and Show_Rating read different settings, so each has to log an error naming its
  // own.
  AddsCalling::More_Games(World());
  AddsCalling::Show_Rating(World());
  EXPECT_TRUE(OpenedUrls().empty());
  EXPECT_TRUE(log_.Contains("Setting 'links.moreGames' is not set (settings.yaml)"));
  EXPECT_TRUE(log_.Contains("Setting 'store.page' is not set (settings.yaml)"));
}

}  // namespace
