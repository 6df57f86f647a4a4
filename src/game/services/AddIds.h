#pragma once
// AddIds: the per-build ids of the services (the analytics endpoint and properties, ad units,
// network keys, the pages the game links to), read from the World's settings
// (engine/settings/ServiceSettings.h) and never shown. This is the one reader of the game's
// settings, so AddIds.cpp registers every key settings.yaml holds. A value not set reads "" and
// whoever needs it logs that and does nothing.

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

struct AddIds {
  std::string analyticsEndpoint;
  std::string interstitialUnit;
  std::string rewardedUnit;
  std::string bannerUnit;
  std::string nativeBannerUnit;
  std::string amazonInterstitialUnit;
  std::string mediationKey;
  std::string amazonKey;
  std::string propertyId;
  std::string amazonPropertyId;
  std::string moreGames;
  std::string privacyPolicy;
  std::string storePage;        // with "{id}" where the package id goes
  std::string amazonStorePage;  // the same, in the Amazon app store

  static AddIds Of(engine::World& world);
  // `value`, or "" after an error naming the setting when it is not set.
  static const std::string& Required(const std::string& value, std::string_view settingKey);
};

}  // namespace game
