/*
 * Moves an overlay's alpha between its two ends, one step per frame, in a routine. Init and
 * DoFadingDo are fixed presets of DoFading, which replaces the running routine with a new Fade.
 * The overlay is looked up again on each pass, because it can vanish while the routine is
 * suspended.
 */
#include "game/flow/Fading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "game/hub/GameManager.h"

namespace game {

void Fading::Reflect(engine::TypeBuilder<Fading>& t) {
  t.about("Fades a full-screen overlay in (covering the view) or out (revealing it)")
      .field("InitFromGameManager", &Fading::InitFromGameManager).about("Initialise from the GameManager's first frame instead of its own")
      .field("Fader", &Fading::Fader).about("The overlay's canvas group")
      .field("FadeOutOnLoad", &Fading::FadeOutOnLoad).about("Reveal the view when the fader initialises (opaque 1 s, then clear over 1 s)")
      .field("OnFadeEnd", &Fading::OnFadeEnd).about("Fired when a fade reaches its target")
      .op("Init", &Fading::Init).about("Starts the reveal when FadeOutOnLoad is set")
      .op("DoFadingDo", &Fading::DoFadingDo).about("Reveals the view: opaque for 1 s, then clear over 1 s");
}
REGISTER_COMPONENT(Fading);

void Fading::Init() {
  if (FadeOutOnLoad) DoFading(FadingMode::FadeOut, 1.0f, 1.0f);
}

void Fading::DoFadingDo() { DoFading(FadingMode::FadeOut, 1.0f, 1.0f); }

void Fading::DoFading(FadingMode mode, float speed, float wait) {
  // Two live routines would pull the same alpha toward different targets, so the old one goes
  // first.
  StopAllRoutines();
  StartRoutine(Fade(mode, speed, wait));
}

engine::Routine Fading::Fade(FadingMode mode, float speed, float wait) {
  engine::CanvasGroup* overlay = Fader.Get();
  if (!overlay) {
    engine::Log::Warning("Fading: no Fader overlay to fade", this);
    co_return;
  }
  overlay->SetBlocksRaycasts(true);
  // The far end is the complement of the target: FadeOut starts at 1 - 0 = 1, FadeIn at 1 - 1 = 0.
  overlay->SetAlpha(1.0f - TargetAlpha(mode));
  overlay->GetGameObject().SetActive(true);
  co_await engine::WaitForSeconds(wait);
  const float target = TargetAlpha(mode);
  while (true) {
    overlay = Fader.Get();
    if (!overlay) co_return;  // the overlay was destroyed mid-fade
    if (engine::Approximately(overlay->Alpha(), target)) {
      // Alpha and input are settled before OnFadeEnd, so listeners see the finished state and a
      // fade started by one keeps its own input block.
      overlay->SetAlpha(target);
      overlay->SetBlocksRaycasts(false);
      OnFadeEnd.Invoke();
      co_return;
    }
    // At speed 1 a frame of 0.02 s changes alpha by 0.02, so a full fade takes about 50 frames.
    overlay->SetAlpha(engine::MoveTowards(overlay->Alpha(), target, speed * Time().DeltaTime()));
    co_await engine::NextFrame();
  }
}

}  // namespace game
