#pragma once
// AdService: the advertising networks as the game sees them. Headless there are no networks:
// every request is recorded, in order, for tests, the transcript and the window frontend.

#include <string>
#include <vector>

namespace engine {

class AdService {
 public:
  enum class Kind { Interstitial, RewardedVideo };
  struct Request {
    Kind kind;
    std::string placement;  // ad unit or banner name; may be empty
    bool operator==(const Request&) const = default;
  };

  // Recorded, and noted in the log for the transcript.
  void RequestAd(Kind kind, std::string placement = {});
  const std::vector<Request>& Requests() const { return requests_; }
  int Count(Kind kind) const;
  static const char* ToString(Kind kind);
  void Clear() { requests_.clear(); }

 private:
  std::vector<Request> requests_;
};

}  // namespace engine
