#pragma once
// AddsCalling: the one door to advertisements and store pages. Static, fire-and-forget: nothing
// waits for an ad. Each call goes to the given World's services; the store flavour is its
// preference "AmazonAds" (1: Amazon app store).

#include <string>

namespace engine {
class World;
}

namespace game {

class AddsCalling {
 public:
  // Interstitial at the game's fixed points. Amazon flavour: Amazon_Show_Ads(). Otherwise by
  // "Show_Ads": 0 swallows this request and sets it to 1; 1 shows one; other values show nothing.
  static void Show_Ads(engine::World& world);
  static void Show_Rewarded_Ads(engine::World& world);
  static void Amazon_Show_Ads(engine::World& world);
  // Opens this application's store page, then reports the screen view "RU".
  static void Show_Rating(engine::World& world);

  // The store page address for a package id, by flavour.
  static std::string StorePageUrl(const std::string& packageId, bool amazon);
};

}  // namespace game
