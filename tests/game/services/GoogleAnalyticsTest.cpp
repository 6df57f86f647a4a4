/*
 * Checks the analytics sender with a recording HTTP client: how text is escaped, which address a
 * screen view turns into, which sender acts when two exist, and how long a request is waited for.
 * The scene text gives the sender identifiers that must not reach the address, because the sender
 * replaces them with its own. Several tests send without running a frame, since a screen may
 * report before the sender's first frame.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneGraph.h"
#include "engine/scene/SceneManager.h"
#include "engine/platform/PlatformServices.h"
#include "game/hub/GameManager.h"
#include "game/hub/ScreenViewSender.h"
#include "game/progress/PrefKeys.h"
#include "game/services/GoogleAnalytics.h"
#include "ServicesFixture.h"

namespace {

using game::GoogleAnalytics;

// The identifiers differ from those expected in the hits, so one that slipped through would show.
// The text ends inside the object list, which lets a test append further root objects.
constexpr std::string_view kAnalyticsScene = R"(
objects:
  - name: Analytics
    components:
      - GoogleAnalytics: {propertyID: XX-1-1, bundleID: designer, appName: designer}
)";

class GoogleAnalyticsTest : public testing_support::ServicesFixture {
 protected:
  // Runs no frame; a test that needs the first-frame values runs one itself. When an earlier
  // sender is alive, the reference returned is that one and not the newly loaded copy.
  GoogleAnalytics& LoadSender() {
    LoadScene("Menu", kAnalyticsScene);
    return *GoogleAnalytics::instance(World());
  }
};

TEST_F(GoogleAnalyticsTest, EscapesSpacesListedCharactersAndEveryByteOutsidePrintableAscii) {
  // Escapes use lowercase hex and work byte by byte, so "ü" gives %c3%bc. A literal "%" becomes
  // %25, and "+" becomes %2b so that it cannot be mistaken for a space. The last text is given its
  // length: 3 letters, a tab, 3 letters and the delete byte make 8.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Level Selection", "Level+Selection"},
      {"Level_Selected = 3", "Level_Selected+%3d+3"},
      {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"Stay-._~*()09azAZ", "Stay-._~*()09azAZ"},
      {"Bühne Ü", "B%c3%bchne+%c3%9c"},
      {std::string("tab\tdel\x7f", 8), "tab%09del%7f"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(GoogleAnalytics::Escape(text), escaped) << text;
}

TEST_F(GoogleAnalyticsTest, AHitCarriesTheFifteenParametersInOrderWithTheFirstFrameValues) {
  // Platform values are set before loading because the sender takes them by its first frame. The
  // space in the device id shows that it is escaped too, as cid=dev+ice.
  World().Platform().SetScreenSize({1080, 1920});
  World().Platform().SetDeviceId("dev ice");
  World().Platform().SetApplicationVersion("2.5");
  GoogleAnalytics& sender = LoadSender();
  Frames(1);
  // The scene said "designer" for both names, so these checks prove the replacement.
  EXPECT_EQ(sender.bundleID, "1");
  EXPECT_EQ(sender.appName, "1");
  EXPECT_EQ(sender.propertyID, "UA-0000000-1");
  EXPECT_EQ(sender.appVersion, "2.5");
  sender.LogScreen("Main Menu");
  ASSERT_EQ(Http().Urls().size(), 1u);
  EXPECT_EQ(Http().Urls()[0],
            "http://www.google-analytics.com/collect?v=1&ul=6en-us&t=appview&sr=1080x1920&an=1&a=448166238"
            "&tid=UA-0000000-1&aid=1&cid=dev+ice&_u=.sB&av=2.5&_v=ma1b3&cd=Main+Menu&qt=2500&z=185");
  EXPECT_TRUE(log_.Contains("Analytics hit: Main Menu"));
}

TEST_F(GoogleAnalyticsTest, TheAmazonFlavourSendsItsOwnPropertyId) {
  game::WritePref(World(), game::PrefKeys::AmazonAds, 1);
  LoadSender().LogScreen("RU");
  ASSERT_EQ(Http().Urls().size(), 1u);
  EXPECT_NE(Http().Urls()[0].find("&tid=UA-0000000-2&"), std::string::npos);
}

TEST_F(GoogleAnalyticsTest, AHitBeforeTheFirstFrameAlreadyCarriesTheIdentifiers) {
  LoadSender().LogScreen("Main Menu");  // a screen starting in the sender's first frame
  ASSERT_EQ(Http().Urls().size(), 1u);
  // aid=1 rather than "designer" shows that the identifiers were in place with no frame run.
  EXPECT_NE(Http().Urls()[0].find("sr=1920x1080&an=1&a=448166238&tid=UA-0000000-1&aid=1&"), std::string::npos);
}

TEST_F(GoogleAnalyticsTest, ASecondSenderDestroysItselfAndTheFirstKeepsReportingThroughTheHub) {
  GoogleAnalytics& first = LoadSender();
  Frames(1);
  engine::Scene& next = LoadScene("Menu", std::string(kAnalyticsScene) + R"(
  - name: Hub
    components: [GameManager: {}]
)");
  // The copy is still there until the frame ends; what it is asked goes to the first.
  GoogleAnalytics& copy = *next.Roots().at(0)->GetComponent<GoogleAnalytics>();
  ASSERT_NE(&copy, &first);
  // The copy passes the view on instead of sending it with its own identifiers.
  copy.LogScreen("Main Menu");
  EXPECT_EQ(copy.bundleID, "designer");  // it never took identifiers of its own
  Frames(2);
  EXPECT_EQ(Graph().FindObjectsOfType<GoogleAnalytics>().size(), 1u);
  EXPECT_EQ(GoogleAnalytics::instance(World()), &first);
  EXPECT_EQ(first.bundleID, "1");
  // By now the copy is gone. The hub in the newly loaded scene must still reach the sender from
  // the earlier one.
  game::GameManager::Instance(World())->GoogleAnalytic("Level 1 Activity Start");
  ASSERT_EQ(Http().Urls().size(), 2u);
  // The view was asked of the copy, whose bundleID is still "designer"; aid=1 proves that the
  // first sender made the request.
  EXPECT_NE(Http().Urls()[0].find("&aid=1&cid="), std::string::npos);
  EXPECT_NE(Http().Urls()[0].find("&cd=Main+Menu&"), std::string::npos);
  EXPECT_NE(Http().Urls()[1].find("&cd=Level+1+Activity+Start&"), std::string::npos);
}

TEST_F(GoogleAnalyticsTest, WithoutAnEndpointNothingIsSentAndOneErrorSaysWhy) {
  Restart({{"analytics.endpoint", ""}});
  GoogleAnalytics& sender = LoadSender();
  // Two views are sent so that the count below can show the error is not repeated.
  sender.LogScreen("A");
  sender.LogScreen("B");
  EXPECT_TRUE(Http().Urls().empty());
  EXPECT_EQ(log_.Count("Analytics: setting 'analytics.endpoint' is not set; screen views are not sent"), 1);
}

TEST_F(GoogleAnalyticsTest, AHitIsHeldUntilTheClientIsDoneWithIt) {
  GoogleAnalytics& sender = LoadSender();
  // The client now leaves requests unfinished, so the hit must still be pending after three
  // frames.
  Http().Hold(true);
  sender.LogScreen("A");
  Frames(3);
  EXPECT_EQ(Http().Pending(), 1u);
  Http().Hold(false);
  Frames(2);
  EXPECT_EQ(Http().Pending(), 0u);
  // The routine waiting on the hit must end with it; otherwise each screen view would leave one
  // running.
  EXPECT_EQ(Graph().Routines().RunningCount(), 0u);
}

}  // namespace
