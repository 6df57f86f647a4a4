// The cost the HTTP client and the analytics sender add to a frame.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/CurlHttpClient.h"
#include "game/services/GoogleAnalytics.h"

namespace {

// One poll with the client full: every transfer in flight at a server that never answers, the
// queue at its bound, one new request per frame.
void BM_PollWithDeadServer(benchmark::State& state) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener, 256);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/collect?v=1";
  {
    engine::CurlHttpClient client(engine::CurlHttpClient::Limits{.totalTimeoutMs = 600000});
    for (int i = 0; i < 64; ++i) {
      client.Get(url);
      client.Poll();
    }
    for (auto _ : state) {
      client.Get(url);
      client.Poll();
    }
    state.counters["in_flight"] = static_cast<double>(client.InFlight());
  }
  ::close(listener);
}
BENCHMARK(BM_PollWithDeadServer)->Unit(benchmark::kMicrosecond);

void BM_EscapeTitle(benchmark::State& state) {
  const std::string title = "Level_Selected = 12 Café/Über?";
  for (auto _ : state) benchmark::DoNotOptimize(game::GoogleAnalytics::Escape(title));
}
BENCHMARK(BM_EscapeTitle);

}  // namespace
