/*
 * Keeps ad requests in a list in the order they come, and counts them by kind.
 */
#include "engine/ads/AdService.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

const char* AdService::ToString(Kind kind) {
  switch (kind) {
    case Kind::Interstitial: return "interstitial";
    case Kind::RewardedVideo: return "rewarded video";
  }
  // Reached only by a value outside the enum.
  return "?";
}

void AdService::RequestAd(Kind kind, std::string placement) {
  // Logged first, because the next line moves `placement` away.
  Log::Info(std::string("Ad requested: ") + ToString(kind) + (placement.empty() ? "" : " (" + placement + ")"));
  requests_.push_back({kind, std::move(placement)});
}

int AdService::Count(Kind kind) const {
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.kind == kind; }));
}

}  // namespace engine
