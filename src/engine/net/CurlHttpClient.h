#pragma once
// CurlHttpClient: HttpClient over libcurl's multi interface, all on the main thread.
//
// Limits, so a dead or slow server costs a bounded amount of memory and never a frame:
// - at most `maxInFlight` transfers run at once (also libcurl's cap on connections);
// - further requests wait in a queue of at most `maxQueued`; when it is full the oldest waiting
//   request is dropped (finished unsent). Drops are counted; the first one is a warning in the log;
// - each transfer gives up after `connectTimeoutMs` to connect and `totalTimeoutMs` in all;
// - only http and https addresses are followed, with no redirects;
// - answers are not read: a transfer ends at the first byte of the body, or once the header
//   lines pass 16 KB, whatever the server goes on sending.
// A poll starts what the cap allows and runs one non-blocking step of libcurl; finished transfers
// are released there. Requests still running when the client ends are abandoned.

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/net/HttpClient.h"

namespace engine {

class CurlHttpClient : public HttpClient {
 public:
  struct Limits {
    size_t maxInFlight = 4;
    size_t maxQueued = 32;
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 5000;
  };

  CurlHttpClient();
  explicit CurlHttpClient(Limits limits);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  RequestId Get(std::string url) override;
  bool IsDone(RequestId id) const override;
  void Poll() override;

  size_t InFlight() const { return running_.size(); }
  size_t Queued() const { return queue_.size(); }
  // Requests dropped from a full queue since the client was made.
  size_t Dropped() const { return dropped_; }
  const Limits& GetLimits() const { return limits_; }

 private:
  struct Waiting {
    RequestId id;
    std::string url;
  };
  void StartWaiting();
  void Start(const Waiting& request);
  void CollectFinished();

  Limits limits_;
  void* multi_;                                  // CURLM*
  std::deque<Waiting> queue_;
  std::unordered_set<RequestId> queuedIds_;
  std::unordered_map<void*, RequestId> running_;  // CURL* -> id
  std::unordered_set<RequestId> runningIds_;
  std::unordered_map<void*, size_t> headerBytes_;  // CURL* -> header bytes seen; nodes stay put
  RequestId next_ = 1;
  size_t dropped_ = 0;
};

}  // namespace engine
