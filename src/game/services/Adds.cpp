/*
 * Applies the build's ad choices in two phases. Awake turns the component's flags into preferences
 * and starts the mediation network; Start then claims the single instance, keeps it across scene
 * loads and preloads ads. The store choice passes between them through the AmazonAds preference,
 * not the field.
 */
#include "game/services/Adds.h"

#include "engine/core/ManagerInstance.h"
#include "engine/platform/PlatformServices.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdService.h"
#include "game/services/AddIds.h"

namespace game {

REGISTER_COMPONENT(Adds);

void Adds::Reflect(engine::TypeBuilder<Adds>& t) {
  t.about("Ad set-up of the build: writes the ad preferences, starts the ad networks and survives scene loads")
      .field("SmartBanner", &Adds::SmartBanner).about("Smart banner placement (\"banner\" = 1); wins over TopBanner")
      .field("TopBanner", &Adds::TopBanner).about("Top banner placement (\"banner\" = 2)")
      .field("IsFamily", &Adds::IsFamily).about("Family mode (\"IsFamily\" = 1): More Games opens the rating page")
      .field("IsAmazon", &Adds::IsAmazon).about("Amazon app-store build (\"AmazonAds\" = 1, \"IsFamily\" = 0)");
}

void Adds::Awake() {
  engine::World& world = World();
  WritePref(world, PrefKeys::Banner, SmartBanner ? 1 : TopBanner ? 2 : 0);
  WritePref(world, PrefKeys::IsFamily, IsFamily ? 1 : 0);
  if (IsAmazon) {
    WritePref(world, PrefKeys::AmazonAds, 1);
    // Has to follow the IsFamily write above so that Amazon wins: with both flags set, the
    // preference goes to 1, then 0.
    WritePref(world, PrefKeys::IsFamily, 0);
  } else {
    // Written out as 0 so that a 1 already in the store does not send Start down the Amazon
    // branch.
    WritePref(world, PrefKeys::AmazonAds, 0);
  }
  WritePref(world, PrefKeys::ShowAds, 1);
  // The temporary AddIds lives until the whole statement ends, so the reference Required returns
  // is still valid when StartNetwork's string is copied from it.
  world.Service<AdService>().StartNetwork("mediation", AddIds::Required(AddIds::Of(world).mediationKey, "ads.mediationKey"));
}

void Adds::Start() {
  // When the claim fails, the whole game object goes, and the return skips keeping it and
  // preloading.
  if (!engine::ManagerInstance<Adds>::Claim(*this)) {
    Graph().Destroy(GetGameObject());
    return;
  }
  engine::World& world = World();
  Graph().DontDestroyOnLoad(GetGameObject());
  world.Platform().SetKeepAwake(true);
  const AddIds ids = AddIds::Of(world);
  using Kind = AdService::Kind;
  AdService& ads = world.Service<AdService>();
  if (ReadPref(world, PrefKeys::AmazonAds) == 1) {
    ads.StartNetwork("amazon", AddIds::Required(ids.amazonKey, "ads.amazonKey"));
    ads.Preload(Kind::Interstitial, ids.amazonInterstitialUnit);
  } else {
    ads.Preload(Kind::Interstitial, ids.interstitialUnit);
    ads.Preload(Kind::RewardedVideo, ids.rewardedUnit);
  }
}

}  // namespace game
