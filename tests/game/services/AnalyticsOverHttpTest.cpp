/*
 * Runs the analytics sender over the live HTTP client against local test servers, to check the
 * request lines as they arrive and how the client copes when no answer comes. The endpoint is a
 * setting, so the world is rebuilt with the server's address before the scene with the sender
 * loads. Requests progress as frames run, which is why the waits on the server are handed a
 * function that runs one.
 */
#include <gtest/gtest.h>

#include "engine/net/CurlHttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "game/progress/PrefKeys.h"
#include "game/services/GoogleAnalytics.h"
#include "support/LoopbackServer.h"
#include "ServicesFixture.h"

namespace {

using game::GoogleAnalytics;

class AnalyticsOverHttpTest : public testing_support::ServicesFixture {
 protected:
  // Ends the current world, so references taken from it earlier are dead afterwards. Device id and
  // screen size are set after the restart, which would lose them, and before the first frame, when
  // the sender takes its values.
  GoogleAnalytics& Sender(const std::string& endpoint) {
    Restart({{"analytics.endpoint", endpoint}}, engine::Network::Live);
    World().Platform().SetDeviceId("0123abcd");
    World().Platform().SetScreenSize({1080, 1920});  // portrait
    LoadScene("Menu", "objects:\n  - name: Analytics\n    components: [GoogleAnalytics: {}]\n");
    Frames(1);
    return *GoogleAnalytics::instance(World());
  }
};

TEST_F(AnalyticsOverHttpTest, TheCollectionServerReceivesTheExactRequestLines) {
  testing_support::LoopbackServer server;
  GoogleAnalytics& sender = Sender(server.Endpoint());
  sender.LogScreen("Level Selection");
  // One at a time, so the order of arrival is the order sent.
  server.AwaitLines(1, [&] { Frames(1); });
  sender.LogScreen("Level_Selected = 3");
  server.AwaitLines(2, [&] { Frames(1); });
  sender.LogScreen("Café Über");
  const auto lines = server.AwaitLines(3, [&] { Frames(1); });
  // Everything before the screen name is the same for the three hits, so only the escaped name
  // varies: a space becomes "+", "=" becomes %3d, and "é" becomes its two UTF-8 bytes, %c3%a9.
  const std::string head = "GET /collect?v=1&ul=6en-us&t=appview&sr=1080x1920&an=1&a=448166238&tid=UA-0000000-1&aid=1"
                           "&cid=0123abcd&_u=.sB&av=1.0&_v=ma1b3&cd=";
  EXPECT_EQ(lines, (std::vector<std::string>{head + "Level+Selection&qt=2500&z=185 HTTP/1.1",
                                             head + "Level_Selected+%3d+3&qt=2500&z=185 HTTP/1.1",
                                             head + "Caf%c3%a9+%c3%9cber&qt=2500&z=185 HTTP/1.1"}));
}

TEST_F(AnalyticsOverHttpTest, TheAmazonFlavourReachesTheServerWithItsPropertyId) {
  testing_support::LoopbackServer server;
  // The Sender helper restarts and loads in one go, which leaves no moment to store the flavour in
  // the new world. The steps are therefore spelled out here.
  Restart({{"analytics.endpoint", server.Endpoint()}}, engine::Network::Live);
  game::WritePref(World(), game::PrefKeys::AmazonAds, 1);
  LoadScene("Menu", "objects:\n  - name: Analytics\n    components: [GoogleAnalytics: {}]\n");
  Frames(1);
  GoogleAnalytics::instance(World())->LogScreen("RU");
  const auto lines = server.AwaitLines(1, [&] { Frames(1); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("&tid=UA-0000000-2&"), std::string::npos) << lines[0];
}

TEST_F(AnalyticsOverHttpTest, ADeadServerNeverHoldsAFrameAndWhatWaitsStaysBounded) {
  testing_support::DeadServer server;
  GoogleAnalytics& sender = Sender(server.Endpoint());
  auto& client = *World().GetSystem<engine::CurlHttpClient>();
  const auto& limits = client.GetLimits();
  // Enough to overrun both limits. Every hit must end up in flight, queued or dropped, so with 32
  // queued the drop count is 168 less those in flight.
  const int hits = 200;
  for (int i = 0; i < hits; ++i) {
    const int64_t before = Time().FrameCount();
    sender.LogScreen("Level_Selected = " + std::to_string(i));
    Frames(1);
    // Sending to a server that never answers must still let exactly one frame pass per step.
    ASSERT_EQ(Time().FrameCount(), before + 1);
    ASSERT_LE(client.InFlight(), limits.maxInFlight);
    ASSERT_LE(client.Queued(), limits.maxQueued);
    // Each hit's wait ends when its request is dropped, so waits are bounded by what is held.
    ASSERT_LE(Graph().Routines().RunningCount(), limits.maxInFlight + limits.maxQueued);
  }
  EXPECT_EQ(client.InFlight(), limits.maxInFlight);
  EXPECT_EQ(client.Dropped(), hits - limits.maxInFlight - limits.maxQueued);
  // Many requests are dropped, but the notice is logged only for the first.
  EXPECT_EQ(log_.Count("HTTP: more than 32 requests waiting; the oldest are dropped from now on (the server may be down)"), 1);
}

}  // namespace
