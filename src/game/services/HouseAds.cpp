/*
 * Decides once, on the component's first frame, whether pop-up advertising is allowed, and passes
 * the answer on through the "POP" preference.
 */
#include "game/services/HouseAds.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "game/progress/PrefKeys.h"

namespace game {

REGISTER_COMPONENT(HouseAds);

void HouseAds::Reflect(engine::TypeBuilder<HouseAds>& t) {
  t.about("The main menu's in-house promotion panels: setting them up allows pop-up advertising (\"POP\" = 1); "
          "in family mode they are switched off instead");
}

void HouseAds::Start() {
  // Returning before the write matters: a "POP" stored earlier keeps its value in family mode.
  if (ReadPref(World(), PrefKeys::IsFamily) == 1) {
    GetGameObject().SetActive(false);
    return;
  }
  WritePref(World(), PrefKeys::Pop, 1);
}

}  // namespace game
