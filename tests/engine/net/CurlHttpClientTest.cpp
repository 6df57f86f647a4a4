#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/CurlHttpClient.h"
#include "support/LoopbackServer.h"

namespace {

using engine::CurlHttpClient;

TEST(CurlHttpClient, SendsTheGetAsGivenAndFinishesItOnceAnswered) {
  testing_support::LoopbackServer server;
  CurlHttpClient client;
  const auto id = client.Get(server.Endpoint() + "?v=1&cd=Level+Selection");
  EXPECT_FALSE(client.IsDone(id));
  // The callback keeps the client polled while the server waits for the request line.
  const auto lines = server.AwaitLines(1, [&] { client.Poll(); });
  EXPECT_EQ(lines, std::vector<std::string>{"GET /collect?v=1&cd=Level+Selection HTTP/1.1"});
  // The limit on polls turns a request that never finishes into a failed check instead of a hang.
  for (int i = 0; i < 5000 && !client.IsDone(id); ++i) client.Poll();
  EXPECT_TRUE(client.IsDone(id));
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST(CurlHttpClient, ADeadServerHoldsOnlyTheCapAndTheQueueAndTheOldestAreDroppedWithOneWarning) {
  engine::LogCapture log;
  testing_support::DeadServer server;
  CurlHttpClient client(CurlHttpClient::Limits{.maxInFlight = 2, .maxQueued = 3, .connectTimeoutMs = 3000, .totalTimeoutMs = 60000});
  std::vector<CurlHttpClient::RequestId> ids;
  // Many frames, a request each: every poll returns although no request is ever answered.
  for (int frame = 0; frame < 200; ++frame) {
    ids.push_back(client.Get(server.Endpoint() + "?n=" + std::to_string(frame)));
    client.Poll();
    ASSERT_LE(client.InFlight(), 2u);
    ASSERT_LE(client.Queued(), 3u);
  }
  EXPECT_EQ(client.InFlight(), 2u);
  EXPECT_EQ(client.Queued(), 3u);
  // Requests 0 and 1 hold the two slots and 2 to 4 fill the queue, so request 5 pushes out 2, and
  // so on. At the end 197 to 199 are queued: 200 - 2 - 3 = 195 dropped.
  EXPECT_EQ(client.Dropped(), 195u);
  EXPECT_FALSE(client.IsDone(ids[0]));    // still waiting for the server
  EXPECT_TRUE(client.IsDone(ids[2]));     // dropped
  EXPECT_FALSE(client.IsDone(ids.back()));
  int warnings = 0;
  for (const auto& entry : log.Entries()) warnings += entry.level == engine::LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
}

// Answers are never read: a server that streams without end (a body, or header lines) costs a
// transfer no more than its first bytes, long before any timeout.
TEST(CurlHttpClient, AnEndlessAnswerEndsTheTransferAtOnce) {
  const std::string endlessBody = "HTTP/1.1 200 OK\r\nContent-Length: 999999999999\r\n\r\n";
  const std::string endlessHeaders = "HTTP/1.1 200 OK\r\n";
  struct Case {
    const char* name;
    std::string head, filler;
  };
  for (const Case& c : {Case{"an endless body", endlessBody, std::string(64 * 1024, 'x')},
                        Case{"endless header lines", endlessHeaders, "X-Pad: " + std::string(1000, 'x') + "\r\n"}}) {
    SCOPED_TRACE(c.name);
    testing_support::FloodServer server(c.head, c.filler);
    CurlHttpClient client(CurlHttpClient::Limits{.maxInFlight = 1, .maxQueued = 1, .connectTimeoutMs = 600000, .totalTimeoutMs = 600000});
    const auto id = client.Get(server.Endpoint());
    for (int i = 0; i < 20000 && !client.IsDone(id); ++i) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(client.IsDone(id));
  }
}

TEST(CurlHttpClient, AnAddressThatCannotBeReachedFinishesWithoutAnAnswer) {
  CurlHttpClient client;
  // Port 1 on the loopback refuses at once; a scheme other than http(s) is never followed.
  const auto refused = client.Get("http://127.0.0.1:1/collect");
  const auto file = client.Get("file:///etc/passwd");
  for (int i = 0; i < 5000 && !(client.IsDone(refused) && client.IsDone(file)); ++i) client.Poll();
  EXPECT_TRUE(client.IsDone(refused));
  EXPECT_TRUE(client.IsDone(file));
}

}  // namespace
