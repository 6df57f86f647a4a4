/*
 * Turns requests for ads and store pages into calls on the World's ad service and platform. The
 * full-screen ads and the page openers first read the store flavour, then take the matching unit
 * or page from AddIds. No state is kept here: preferences are read again on each call, so a
 * changed preference counts from the next call on. Show_Rating opens the link built by
 * StorePageUrl, and More_Games ends in Show_Rating for the Amazon flavour and for family builds.
 */
#include "game/services/AddsCalling.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/runtime/World.h"
#include "engine/platform/PlatformServices.h"
#include "game/hub/ScreenViewSender.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdService.h"
#include "game/services/AddIds.h"

namespace game {
namespace {

using Kind = AdService::Kind;

bool Amazon(engine::World& world) { return ReadPref(world, PrefKeys::AmazonAds) == 1; }

// Query values are percent-encoded: the package id comes from build settings, but an address is
// no place to trust that.
std::string EncodeQueryValue(const std::string& value) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned: 0xC3 is 195 and gives kHex[12] and kHex[3], "%C3", while a
  // negative char would index before the table and is not valid input for std::isalnum.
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

// A run's settings always name every unit (settings.yaml must hold them all); a world made
// without settings still asks, with no unit.
void RequestAd(engine::World& world, Kind kind, const std::string& unit) { world.Service<AdService>().RequestAd(kind, unit); }

}  // namespace

void AddsCalling::Show_Ads(engine::World& world) {
  if (Amazon(world)) {
    Amazon_Show_Ads(world);
    return;
  }
  switch (ReadPref(world, PrefKeys::ShowAds)) {
    // This call only arms the preference; the next one finds 1 and asks for the interstitial.
    case 0: WritePref(world, PrefKeys::ShowAds, 1); break;
    case 1: RequestAd(world, Kind::Interstitial, AddIds::Of(world).interstitialUnit); break;
    default: break;
  }
}

void AddsCalling::Show_Rewarded_Ads(engine::World& world) {
  if (Amazon(world)) {
    Amazon_Show_Ads(world);
    return;
  }
  RequestAd(world, Kind::RewardedVideo, AddIds::Of(world).rewardedUnit);
}

void AddsCalling::Amazon_Show_Ads(engine::World& world) {
  RequestAd(world, Kind::Interstitial, AddIds::Of(world).amazonInterstitialUnit);
}

std::string AddsCalling::StorePageUrl(engine::World& world) {
  const AddIds ids = AddIds::Of(world);
  const bool amazon = Amazon(world);
  std::string form = AddIds::Required(amazon ? ids.amazonStorePage : ids.storePage, amazon ? "store.amazonPage" : "store.page");
  const std::string id = EncodeQueryValue(world.Platform().PackageId());
  // Replaces each "{id}" in the form, and resumes the search behind the inserted text so that it
  // is not scanned again. An empty form has no match and is returned empty.
  for (size_t at = form.find("{id}"); at != std::string::npos; at = form.find("{id}", at + id.size())) {
    form.replace(at, 4, id);
  }
  return form;
}

void AddsCalling::Show_Rating(engine::World& world) {
  // Without a link nothing opens, but the screen view is still reported.
  if (const std::string url = StorePageUrl(world); !url.empty()) world.Platform().OpenUrl(url);
  ScreenViewSender::Send(world, "RU");
}

void AddsCalling::More_Games(engine::World& world) {
  // The flavour is tested before "IsFamily", so an Amazon build goes to its store page whatever
  // the family preference holds.
  if (Amazon(world)) {
    Show_Rating(world);
    return;
  }
  switch (ReadPref(world, PrefKeys::IsFamily)) {
    case 0:
      if (const AddIds ids = AddIds::Of(world); !AddIds::Required(ids.moreGames, "links.moreGames").empty()) {
        world.Platform().OpenUrl(ids.moreGames);
      }
      break;
    case 1: Show_Rating(world); break;
    default: break;
  }
}

void AddsCalling::Pannels_Banner(engine::World& world) {
  if (ReadPref(world, PrefKeys::Pop) != 1) return;
  const AddIds ids = AddIds::Of(world);
  world.Service<AdService>().ShowBanner({.name = "defaultBanner", .unit = ids.nativeBannerUnit, .width = 290,
                                         .height = 240, .position = "middle-left", .margin = 0});
}

void AddsCalling::Top_Banner(engine::World& world) {
  AdService& ads = world.Service<AdService>();
  ads.HideBanner();
  ads.ShowBannerAt("top");
}

void AddsCalling::Admob_Banner_Failed(engine::World& world) {
  if (ReadPref(world, PrefKeys::Banner) == 0 || ReadPref(world, PrefKeys::Pop) != 1) return;
  world.Service<AdService>().HideBanner();
  engine::GameObject* standIn = world.Graph().Find("Ban(Clone)");
  engine::Transform* first = standIn ? standIn->GetTransform().GetChild(0) : nullptr;
  // A missing object and one without children both end here, before anything is dereferenced.
  if (!first) {
    engine::Log::Warning("Banner failed: no \"Ban(Clone)\" with a child to show instead");
    return;
  }
  first->GetGameObject().SetActive(true);
}

}  // namespace game
