#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ads/AdService.h"
#include "engine/core/SceneGraph.h"
#include "engine/system/SystemServices.h"
#include "game/hub/ScreenViewSender.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AddsCalling.h"
#include "support/GameFixture.h"
#include "game/support/RecordingSender.h"

namespace {

using engine::AdService;
using game::AddsCalling;
namespace keys = game::PrefKeys;

using testing_support::RecordingSender;

class AddsCallingTest : public testing_support::GameFixture {};

TEST_F(AddsCallingTest, InterstitialFollowsShowAdsAndTheStoreFlavour) {
  struct Case {
    int amazon, showAds;
    int showAdsAfter;
    std::vector<AdService::Request> requests;
  };
  const std::vector<Case> cases{
      {0, 0, 1, {}},                                         // the first request is swallowed
      {0, 1, 1, {{AdService::Kind::Interstitial, ""}}},
      {0, 7, 7, {}},
      {1, 0, 0, {{AdService::Kind::Interstitial, "amazon"}}},
  };
  for (const Case& c : cases) {
    World().Ads().Clear();
    game::WritePref(World(), keys::AmazonAds, c.amazon);
    game::WritePref(World(), keys::ShowAds, c.showAds);
    AddsCalling::Show_Ads(World());
    EXPECT_EQ(game::ReadPref(World(), keys::ShowAds), c.showAdsAfter);
    EXPECT_EQ(World().Ads().Requests(), c.requests) << "amazon " << c.amazon << ", Show_Ads " << c.showAds;
  }
}

TEST_F(AddsCallingTest, RatingOpensTheStorePageOfThisPackageAndReportsRU) {
  RecordingSender* sender = &testing_support::KeepRecordingSender(World());
  World().System().SetPackageId("com.example.ward");
  AddsCalling::Show_Rating(World());
  game::WritePref(World(), keys::AmazonAds, 1);
  AddsCalling::Show_Rating(World());
  const auto& calls = World().System().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].argument, "https://play.google.com/store/apps/details?id=com.example.ward");
  EXPECT_EQ(calls[1].argument, "amzn://apps/android?p=com.example.ward");
  EXPECT_EQ(sender->sent, (std::vector<std::string>{"RU", "RU"}));
  EXPECT_EQ(AddsCalling::StorePageUrl("a b&c", false), "https://play.google.com/store/apps/details?id=a%20b%26c");
}

TEST_F(AddsCallingTest, RatingStillOpensTheStorePageWhenTheSenderFails) {
  testing_support::KeepRecordingSender(World()).thenFail = [] { throw std::runtime_error("offline"); };
  EXPECT_NO_THROW(AddsCalling::Show_Rating(World()));
  EXPECT_EQ(World().System().Calls().size(), 1u);
}

}  // namespace
