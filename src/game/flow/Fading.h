#pragma once
// Fading: drives a full-screen overlay (a canvas group) between opaque and clear.
//
// A fade always starts from the far end: the overlay is shown at alpha 1 (fade-out) or 0
// (fade-in) and takes all pointer input, waits `wait` seconds of game time, then moves toward
// the target by at most `speed` per second; on reaching it, it stops taking input and fires
// OnFadeEnd. A new request abandons the fade under way where it stands (no OnFadeEnd for it).
// Deactivating the fader's object ends the fade without OnFadeEnd.
//
// Manager pattern (HubManager): Instance is the searching form; Init runs from the hub's first
// frame, or on the fader's own first frame without a hub or with InitFromGameManager clear.

#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/FadingMode.h"
#include "game/hub/HubManager.h"

namespace game {

// Instance(world): the fader of `world`'s loaded scenes; may be absent.
class Fading : public HubManager<Fading, engine::InstanceRead::Searching> {
 public:
  bool InitFromGameManager = true;
  engine::Ref<engine::CanvasGroup> Fader;
  bool FadeOutOnLoad = false;
  engine::EventList OnFadeEnd;

  void Init();
  void DoFadingDo();
  void DoFading(FadingMode mode, float speed, float wait);

  static void Reflect(engine::TypeBuilder<Fading>& t);

 private:
  engine::Routine Fade(FadingMode mode, float speed, float wait);
};

}  // namespace game
