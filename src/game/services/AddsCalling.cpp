#include "game/services/AddsCalling.h"

#include <cctype>

#include "engine/ads/AdService.h"
#include "engine/runtime/World.h"
#include "engine/system/SystemServices.h"
#include "game/hub/ScreenViewSender.h"
#include "game/progress/PrefKeys.h"

namespace game {
namespace {

bool Amazon(engine::World& world) { return ReadPref(world, PrefKeys::AmazonAds) == 1; }

// Query values are percent-encoded: the package id comes from build settings, but an address is
// no place to trust that.
std::string EncodeQueryValue(const std::string& value) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

void AddsCalling::Show_Ads(engine::World& world) {
  if (Amazon(world)) {
    Amazon_Show_Ads(world);
    return;
  }
  switch (ReadPref(world, PrefKeys::ShowAds)) {
    case 0: WritePref(world, PrefKeys::ShowAds, 1); break;
    case 1: world.Ads().RequestAd(engine::AdService::Kind::Interstitial); break;
    default: break;
  }
}

void AddsCalling::Show_Rewarded_Ads(engine::World& world) {
  if (Amazon(world)) {
    Amazon_Show_Ads(world);
    return;
  }
  world.Ads().RequestAd(engine::AdService::Kind::RewardedVideo);
}

void AddsCalling::Amazon_Show_Ads(engine::World& world) {
  world.Ads().RequestAd(engine::AdService::Kind::Interstitial, "amazon");
}

std::string AddsCalling::StorePageUrl(const std::string& packageId, bool amazon) {
  const std::string id = EncodeQueryValue(packageId);
  return amazon ? "amzn://apps/android?p=" + id : "https://play.google.com/store/apps/details?id=" + id;
}

void AddsCalling::Show_Rating(engine::World& world) {
  engine::SystemServices& system = world.System();
  system.OpenUrl(StorePageUrl(system.PackageId(), Amazon(world)));
  ScreenViewSender::Send(world, "RU");
}

}  // namespace game
