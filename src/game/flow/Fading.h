#pragma once
// Fading: drives a full-screen overlay (a canvas group) between opaque and clear.
//
// A fade always starts from the far end: the overlay is shown at alpha 1 (fade-out) or 0
// (fade-in) and takes all pointer input, waits `wait` seconds of game time, then moves toward
// the target by at most Speed per second; on reaching it, it stops taking input and fires
// OnFadeEnd. A new request abandons the fade under way where it stands (no OnFadeEnd for it).
// Deactivating the fader's object ends the fade without OnFadeEnd.
//
// Manager pattern: Instance is the searching form; Init runs from the hub's first frame, or on
// the fader's own first frame without a hub or with InitFromGameManager clear.

#include "game/flow/FadingMode.h"
#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class Fading : public engine::Component {
 public:
  // The fader of `world`'s loaded scenes; may be absent.
  static Fading* Instance(engine::World& world);

  bool InitFromGameManager = true;
  engine::Ref<engine::CanvasGroup> Fader;
  bool FadeOutOnLoad = false;
  engine::EventList OnFadeEnd;

  void Init();
  void DoFadingDo();
  void DoFading(FadingMode Mode, float Speed, float wait);

  static void Reflect(engine::TypeBuilder<Fading>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Fade(FadingMode mode, float speed, float wait);

  bool initFromHub_ = false;
};

}  // namespace game
