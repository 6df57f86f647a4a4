#include "game/services/AddIds.h"

#include "engine/core/Log.h"
#include "engine/runtime/World.h"
#include "engine/settings/ServiceSettings.h"

namespace game {

AddIds AddIds::Of(engine::World& world) {
  const engine::ServiceSettings& s = world.GetServiceSettings();
  return AddIds{
      .interstitialUnit = s.Get("ads.interstitialUnit"),
      .rewardedUnit = s.Get("ads.rewardedUnit"),
      .bannerUnit = s.Get("ads.bannerUnit"),
      .nativeBannerUnit = s.Get("ads.nativeBannerUnit"),
      .amazonInterstitialUnit = s.Get("ads.amazonInterstitialUnit"),
      .mediationKey = s.Get("ads.mediationKey"),
      .amazonKey = s.Get("ads.amazonKey"),
      .propertyId = s.Get("analytics.propertyId"),
      .amazonPropertyId = s.Get("analytics.amazonPropertyId"),
      .moreGames = s.Get("links.moreGames"),
      .privacyPolicy = s.Get("links.privacyPolicy"),
      .storePage = s.Get("store.page"),
      .amazonStorePage = s.Get("store.amazonPage"),
  };
}

const std::string& AddIds::Required(const std::string& value, std::string_view settingKey) {
  if (value.empty()) engine::Log::Error("Setting '" + std::string(settingKey) + "' is not set (settings.yaml)");
  return value;
}

}  // namespace game
