#pragma once
// RecordingHttpClient: an HttpClient without sockets, for tests and runs that must not reach the
// network. Every address is kept in the order given; a request finishes at the first poll after
// it was made, unless the client is told to hold requests.

#include <unordered_set>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine {

class RecordingHttpClient : public HttpClient {
 public:
  RequestId Get(std::string url) override;
  bool IsDone(RequestId id) const override { return !pending_.contains(id); }
  void Poll() override;

  const std::vector<std::string>& Urls() const { return urls_; }
  void Clear() { urls_.clear(); }
  // While held, polls finish nothing (a server that never answers).
  void Hold(bool hold) { hold_ = hold; }
  size_t Pending() const { return pending_.size(); }

 private:
  std::vector<std::string> urls_;
  std::unordered_set<RequestId> pending_;
  RequestId next_ = 1;
  bool hold_ = false;
};

}  // namespace engine
