/*
 * Records advertising calls in memory instead of contacting a network. Requests, preloads and
 * started networks pile up in separate lists until Clear; preloads leave no log line. The banner
 * is one slot with a visibility flag, so hiding it keeps the details ShowBannerAt needs.
 */
#include "game/services/AdService.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

const char* AdService::ToString(Kind kind) {
  switch (kind) {
    case Kind::Interstitial: return "interstitial";
    case Kind::RewardedVideo: return "rewarded video";
  }
  return "?";
}

void AdService::RequestAd(Kind kind, std::string placement) {
  // Built before the move below, which may leave placement empty.
  engine::Log::Info(std::string("Ad requested: ") + ToString(kind) + (placement.empty() ? "" : " (" + placement + ")"));
  requests_.push_back({kind, std::move(placement)});
}

void AdService::Clear() {
  requests_.clear();
  preloads_.clear();
  networks_.clear();
  banner_.reset();
  bannerVisible_ = false;
}

void AdService::StartNetwork(std::string name, std::string key) {
  (void)key;  // a credential: it stays out of the log and the record
  engine::Log::Info("Ad network started: " + name);
  networks_.push_back(std::move(name));
}

void AdService::Preload(Kind kind, std::string placement) { preloads_.push_back({kind, std::move(placement)}); }

void AdService::ShowBanner(Banner banner) {
  engine::Log::Info("Banner shown: " + banner.name + " (" + banner.position + ")");
  banner_ = std::move(banner);
  bannerVisible_ = true;
}

void AdService::ShowBannerAt(std::string position) {
  if (!banner_) return;
  banner_->position = std::move(position);
  // Passes a copy, since ShowBanner takes its argument by value, so banner_ is not moved into
  // itself.
  ShowBanner(*banner_);
}

void AdService::HideBanner() {
  if (bannerVisible_) engine::Log::Info("Banner hidden");
  bannerVisible_ = false;
}

int AdService::Count(Kind kind) const {
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.kind == kind; }));
}

}  // namespace game
