/*
 * Registers the game's service setting keys and copies their values from a World into one AddIds.
 * Each key is spelled twice, in its registration and in Of, and the two have to match. Of does not
 * check for unset values; a caller passes a value through Required to have that logged.
 */
#include "game/services/AddIds.h"

#include "engine/core/Log.h"
#include "engine/runtime/World.h"
#include "engine/settings/ServiceSettings.h"

namespace game {

// The game's settings: settings.yaml must hold each of these and no other. Registered here, where
// they are read, and in this order, which is the order `check` reports missing ones in.
REGISTER_SERVICE_SETTING("analytics.endpoint", CollectAddress, "where screen-view hits go");
REGISTER_SERVICE_SETTING("analytics.propertyId", PropertyId, "the analytics property of the default store flavour");
REGISTER_SERVICE_SETTING("analytics.amazonPropertyId", PropertyId, "the analytics property of the Amazon flavour");
REGISTER_SERVICE_SETTING("ads.interstitialUnit", Text, "interstitial ad unit");
REGISTER_SERVICE_SETTING("ads.rewardedUnit", Text, "rewarded-video ad unit");
REGISTER_SERVICE_SETTING("ads.bannerUnit", Text, "banner ad unit");
REGISTER_SERVICE_SETTING("ads.nativeBannerUnit", Text, "native-banner ad unit");
REGISTER_SERVICE_SETTING("ads.amazonInterstitialUnit", Text, "interstitial ad unit of the Amazon flavour");
REGISTER_SERVICE_SETTING("ads.mediationKey", Text, "the mediation network's app key");
REGISTER_SERVICE_SETTING("ads.amazonKey", Text, "the Amazon ad network's app key");
REGISTER_SERVICE_SETTING("links.moreGames", Address, "the more-games page");
REGISTER_SERVICE_SETTING("links.privacyPolicy", Address, "the privacy-policy page");
// The store pages are LinkForm, not Address: their text holds "{id}" where the package id goes.
REGISTER_SERVICE_SETTING("store.page", LinkForm, "this application's page in the default store");
REGISTER_SERVICE_SETTING("store.amazonPage", LinkForm, "this application's page in the Amazon app store");

// Builds a new AddIds with its own strings on each call, so a caller needing several values keeps
// one result. The designated initialisers have to follow the field order of the struct, which
// differs from the registration order above.
AddIds AddIds::Of(engine::World& world) {
  const engine::ServiceSettings& s = world.GetServiceSettings();
  return AddIds{
      .analyticsEndpoint = s.Get("analytics.endpoint"),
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

// Logs and still returns the empty value, so the caller goes on. The result refers to the argument
// itself, not a copy: the AddIds it came from has to outlive its use.
const std::string& AddIds::Required(const std::string& value, std::string_view settingKey) {
  if (value.empty()) engine::Log::Error("Setting '" + std::string(settingKey) + "' is not set (settings.yaml)");
  return value;
}

}  // namespace game
