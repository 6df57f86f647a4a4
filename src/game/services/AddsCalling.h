#pragma once
// AddsCalling: the one door to advertisements and store pages. Static, fire-and-forget: nothing
// waits for an ad. Each call goes to the given World's services; the store flavour is its
// preference "AmazonAds" (1: Amazon app store). Ad units, the pages and the store link forms are
// the World's settings (AddIds). A page or link form that is not set is an error in the log and
// nothing opens; an ad unit that is not set is asked for empty.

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
  // Amazon flavour: Amazon_Show_Ads(); otherwise a rewarded video.
  static void Show_Rewarded_Ads(engine::World& world);
  static void Amazon_Show_Ads(engine::World& world);
  // Opens this application's store page, then reports the screen view "RU".
  static void Show_Rating(engine::World& world);
  // Amazon flavour or "IsFamily" 1: Show_Rating(); "IsFamily" 0: the more-games page; other
  // values: nothing.
  static void More_Games(engine::World& world);
  // With "POP" 1: the 290 x 240 native banner "defaultBanner", middle-left.
  static void Pannels_Banner(engine::World& world);
  // Hides the banner view, then shows it at the top.
  static void Top_Banner(engine::World& world);
  // With "banner" not 0 and "POP" 1: hides the banner view and activates the first child of
  // the object named "Ban(Clone)" (the in-house banner standing in for the failed one).
  static void Admob_Banner_Failed(engine::World& world);

  // This application's store page in the World's store flavour, the package id escaped into the
  // setting's link form; "" (after an error) when the form is not set.
  static std::string StorePageUrl(engine::World& world);
};

}  // namespace game
