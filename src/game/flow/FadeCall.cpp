/*
 * Passes its three preset values to the loaded Fading at the moment of the call, so a change made
 * to them at run time counts from the next Fade() on.
 */
#include "game/flow/FadeCall.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "game/flow/Fading.h"

namespace game {

void FadeCall::Reflect(engine::TypeBuilder<FadeCall>& t) {
  t.about("A preset fade request to bind to event lists")
      .field("Mode", &FadeCall::Mode).about("FadeOut reveals the view, FadeIn covers it")
      .field("Speed", &FadeCall::Speed).about("Alpha change per second of game time").unit("1/s").range(0.0f, 100.0f)
      .field("wait", &FadeCall::wait).about("Delay before the overlay starts moving").unit("s").range(0.0f, 60.0f)
      .op("Fade", &FadeCall::Fade).about("Requests the fade from the scene's Fading");
}
REGISTER_COMPONENT(FadeCall);

void FadeCall::Fade() {
  // Looked up on each call rather than kept, so the fader may come and go with its scene.
  if (Fading* fader = Fading::Instance(World())) {
    fader->DoFading(Mode, Speed, wait);
  } else {
    engine::Log::Warning("FadeCall: no Fading in the loaded scenes", this);
  }
}

}  // namespace game
