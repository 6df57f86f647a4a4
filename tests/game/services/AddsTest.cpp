/*
 * Loads scenes with the ad set-up components and checks what they leave in the preferences and in
 * AdService. Adds does part of its work at creation and part on its first frame, so the tests look
 * at values before and after running frames. HouseAds waits for the first frame to allow pop-ups.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneGraph.h"
#include "engine/platform/PlatformServices.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdService.h"
#include "game/services/Adds.h"
#include "ServicesFixture.h"

namespace {

namespace keys = game::PrefKeys;

class AddsTest : public testing_support::ServicesFixture {
 protected:
  // The flags are pasted between the braces of the component's entry, so they must be
  // comma-separated "name: value" pairs; an empty text leaves the defaults.
  void LoadAdds(const std::string& flags) {
    LoadScene("Menu", "objects:\n  - name: Ads\n    components: [Adds: {" + flags + "}]\n");
  }
};

TEST_F(AddsTest, CreationWritesTheAdPreferencesFromTheFlags) {
  struct Case {
    std::string flags;
    int banner, family, amazon;
  };
  // SmartBanner wins over TopBanner and stores 1, TopBanner alone stores 2, neither stores 0.
  // IsAmazon wins over IsFamily: with both set, family is stored as 0.
  const std::vector<Case> cases{
      {"", 0, 0, 0},
      {"SmartBanner: true, TopBanner: true", 1, 0, 0},
      {"TopBanner: true, IsFamily: true", 2, 1, 0},
      {"IsFamily: true, IsAmazon: true", 0, 0, 1},
  };
  for (const Case& c : cases) {
    // An Adds object survives scene loads, so each case needs a new world to be created as the
    // first one.
    Restart();
    // Starting from 0 proves that the 1 expected below was written by the creation.
    game::WritePref(World(), keys::ShowAds, 0);
    LoadAdds(c.flags);
    EXPECT_EQ(game::ReadPref(World(), keys::Banner), c.banner) << c.flags;
    EXPECT_EQ(game::ReadPref(World(), keys::IsFamily), c.family) << c.flags;
    EXPECT_EQ(game::ReadPref(World(), keys::AmazonAds), c.amazon) << c.flags;
    EXPECT_EQ(game::ReadPref(World(), keys::ShowAds), 1) << c.flags;
    // No frame has run yet, so even the Amazon case lists mediation alone; the "amazon" network
    // joins on the first frame.
    EXPECT_EQ(World().Service<game::AdService>().Networks(), std::vector<std::string>{"mediation"}) << c.flags;
  }
}

TEST_F(AddsTest, FirstFrameKeepsTheScreenAwakeStartsTheNetworksAndOneSetUpSurvives) {
  using K = game::AdService::Kind;
  LoadAdds("IsAmazon: true");
  Frames(1);
  EXPECT_TRUE(World().Platform().KeepAwake());
  EXPECT_EQ(World().Service<game::AdService>().Networks(), (std::vector<std::string>{"mediation", "amazon"}));
  EXPECT_EQ(World().Service<game::AdService>().Preloads(), (std::vector<game::AdService::Request>{{K::Interstitial, "wardrounds-amazon-interstitial"}}));
  // Brings a second Adds into the world; two frames give it time to remove itself.
  LoadAdds("");
  Frames(2);
  EXPECT_EQ(Graph().FindObjectsOfType<game::Adds>().size(), 1u);
  EXPECT_EQ(game::ReadPref(World(), keys::AmazonAds), 0);  // the copy's creation still wrote its flags
}

// The main menu's in-house ads: their set-up on the first frame allows pop-ups; a family build
// has none, so they switch themselves off and leave "POP" alone.
TEST_F(AddsTest, HouseAdsAllowPopUpsExceptInFamilyMode) {
  for (const int family : {0, 1}) {
    Restart();
    // Has to be stored before the first frame, when the set-up reads it.
    game::WritePref(World(), keys::IsFamily, family);
    LoadScene("Menu", "objects:\n  - name: House Ads\n    components: [HouseAds: {}]\n");
    EXPECT_EQ(game::ReadPref(World(), keys::Pop), 0) << "not before the first frame";
    Frames(1);
    EXPECT_EQ(game::ReadPref(World(), keys::Pop), family ? 0 : 1) << "IsFamily " << family;
    EXPECT_EQ(Object("House Ads").ActiveSelf(), family == 0) << "IsFamily " << family;
  }
}

}  // namespace
