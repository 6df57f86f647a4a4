/*
 * Stores requested addresses and hands out rising ids, which a poll settles all together.
 */
#include "engine/net/RecordingHttpClient.h"

namespace engine {

HttpClient::RequestId RecordingHttpClient::Get(std::string url) {
  urls_.push_back(std::move(url));
  pending_.insert(next_);
  return next_++;
}

void RecordingHttpClient::Poll() {
  if (!hold_) pending_.clear();
}

}  // namespace engine
