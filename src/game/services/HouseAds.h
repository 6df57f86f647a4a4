#pragma once
// HouseAds: the main menu's in-house promotion panels, as far as the rest of the game sees them.
// Their panel set-up, on the component's first frame, allows pop-up style advertising: "POP" = 1
// (the rating prompt, panel banners, native ad panels and interstitials read it). In family mode
// ("IsFamily" 1) there are no in-house ads: the component switches its object, the panels, off
// instead, and "POP" is left as it is.
//
// The panels' contents and their banner routines belong to the ad networks and are not built here.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class HouseAds : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<HouseAds>& t);

 protected:
  void Start() override;
};

}  // namespace game
