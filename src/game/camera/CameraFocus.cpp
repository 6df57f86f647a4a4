/*
 * Runs a timed camera takeover as routines on this component. Focus starts a sequence that raises
 * the focus camera, switches HUD and controls and fires the start event. It then ends by itself
 * or, with EndManually, leaves the ending to the routine that FocusEnd starts. Settings are read
 * as each step is reached, so a change made midway affects the steps still to come.
 */
#include "game/camera/CameraFocus.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "game/camera/CameraManager.h"
#include "game/camera/PlayerTarget.h"
#include "game/hub/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void CameraFocus::Reflect(engine::TypeBuilder<CameraFocus>& t) {
  t.about("Hands the view to a focus camera for a while, optionally taking the controls, then gives it back")
      .field("FocusTimer", &CameraFocus::FocusTimer).about("How long the focus is held after the start event").unit("s").range(0.0f, 600.0f)
      .field("Priority", &CameraFocus::Priority).about("Priority of the focus camera while it is live").range(-1000.0f, 1000.0f)
      .field("BlendModeStart", &CameraFocus::BlendModeStart).about("Blend to the focus camera")
      .field("BlendModeEnd", &CameraFocus::BlendModeEnd).about("Blend back from the focus camera")
      .field("OffControls", &CameraFocus::OffControls).about("Take the player's controls away during the focus")
      .field("OnControls", &CameraFocus::OnControls).about("Give the controls back at the end")
      .field("StartDelay", &CameraFocus::StartDelay).about("Wait before the focus begins").unit("s").range(0.0f, 600.0f)
      .field("StartEventDelay", &CameraFocus::StartEventDelay)
      .about("Wait between the focus camera going live and the start event")
      .unit("s")
      .range(0.0f, 600.0f)
      .field("EndEventDelay", &CameraFocus::EndEventDelay)
      .about("Wait between releasing the focus camera and the end step")
      .unit("s")
      .range(0.0f, 600.0f)
      .field("EndManually", &CameraFocus::EndManually).about("Hold the focus until FocusEnd is called")
      .field("VirtualCameraFocus", &CameraFocus::VirtualCameraFocus).about("The focus camera; inactive until the focus begins")
      .field("FollowPlayer", &CameraFocus::FollowPlayer).about("Make the focus camera follow the player")
      .field("LookAtPlayer", &CameraFocus::LookAtPlayer).about("Make the focus camera look at the player")
      .field("DisableAtEnd", &CameraFocus::DisableAtEnd).about("Deactivate this object at the end of FocusEnd")
      .field("On_VirtualCameraFocus_Start", &CameraFocus::On_VirtualCameraFocus_Start).about("Runs after the focus begins")
      .field("On_VirtualCameraFocus_End", &CameraFocus::On_VirtualCameraFocus_End).about("Runs when the focus ends")
      .op("Focus", &CameraFocus::Focus).about("Starts a focus sequence")
      .op("FocusEnd", &CameraFocus::FocusEnd).about("Ends a focus held with EndManually");
}
REGISTER_COMPONENT(CameraFocus);

CameraFocus::CameraFocus() {
  BlendModeStart = {engine::CameraBlendStyle::EaseInOut, 2.0f, {}};
  BlendModeEnd = BlendModeStart;
}

void CameraFocus::Start() {
  if (VirtualCameraFocus) VirtualCameraFocus->GetGameObject().SetActive(false);
}

// Returns at once; the sequence plays out over later frames and stops early if this object is
// switched off.
void CameraFocus::Focus() { StartRoutine(FocusSequence()); }

void CameraFocus::FocusEnd() { StartRoutine(ManualEnd()); }

engine::Routine CameraFocus::FocusSequence() {
  co_await engine::WaitForSeconds(StartDelay);
  // Set before the camera is activated, so that the switch this causes uses the start blend.
  SetDefaultBlend(BlendModeStart);
  // Without a focus camera the rest still runs: controls, waits and both events.
  if (engine::VirtualCamera* focus = VirtualCameraFocus.Get()) {
    focus->GetGameObject().SetActive(true);
    focus->SetPriority(Priority);
    // When the flag is off, the camera keeps whatever follow target it already has.
    if (FollowPlayer) focus->SetFollow(PlayerTransform(World()));
    if (LookAtPlayer) focus->SetLookAt(PlayerTransform(World()));
  }
  if (UIManager* hud = UIManager::Instance(World())) hud->Focus(OffControls);
  // With OffControls false this switches the controls on; it does not leave them as they were.
  if (GameManager* hub = GameManager::Instance(World())) hub->SetControlls(!OffControls);
  co_await engine::WaitForSeconds(StartEventDelay);
  On_VirtualCameraFocus_Start.Invoke();
  // Counted from the start event: with StartDelay 1, StartEventDelay 0.5 and FocusTimer 5, the end
  // blend is set at about 6.5 s and the camera released at about 6.6 s.
  co_await engine::WaitForSeconds(FocusTimer);
  SetDefaultBlend(BlendModeEnd);
  co_await engine::WaitForSeconds(kReleaseDelay);
  // Checked after the end blend is set, because ManualEnd sets no blend and relies on the one left
  // here.
  if (EndManually) co_return;
  Release();
  co_await engine::WaitForSeconds(EndEventDelay);
  RestoreControls();
  On_VirtualCameraFocus_End.Invoke();
}

engine::Routine CameraFocus::ManualEnd() {
  Release();
  co_await engine::WaitForSeconds(EndEventDelay);
  On_VirtualCameraFocus_End.Invoke();
  RestoreControls();
  // Kept last, since switching the object off stops its routines and would cut off any step after
  // it.
  GetGameObject().SetActive(!DisableAtEnd);
}

void CameraFocus::SetDefaultBlend(const engine::CameraBlendDefinition& blend) {
  if (CameraManager* cameras = CameraManager::Instance(World())) cameras->BlendModeChange(blend);
}

// Shared by both endings. The priority is cleared as well, and the next Focus sets it again.
void CameraFocus::Release() {
  if (engine::VirtualCamera* focus = VirtualCameraFocus.Get()) {
    focus->GetGameObject().SetActive(false);
    focus->SetPriority(0);
  }
}

// OnControls true gives HUD focus false and controls on; false keeps the HUD focused and the
// controls off, even after the view has returned.
void CameraFocus::RestoreControls() {
  if (UIManager* hud = UIManager::Instance(World())) hud->Focus(!OnControls);
  if (GameManager* hub = GameManager::Instance(World())) hub->SetControlls(OnControls);
}

}  // namespace game
