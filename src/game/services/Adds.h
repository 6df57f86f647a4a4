#pragma once
// Adds: the ad set-up of a build, placed in the first menu scene.
//
// When created it writes the ad preferences from its flags ("banner", "IsFamily", "AmazonAds",
// "Show_Ads" = 1) and starts the mediation network; on its first frame its object survives
// later scene loads, the screen is kept awake, the other networks start and ads are preloaded.
// One set-up is enough for a run: a later copy (the menu scene loaded again) still writes the
// preferences, and then destroys its own object on its first frame instead of surviving too.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class Adds : public engine::Component {
 public:
  bool SmartBanner = false;
  bool TopBanner = false;
  bool IsFamily = false;
  bool IsAmazon = false;

  static void Reflect(engine::TypeBuilder<Adds>& t);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
