#pragma once
// CameraFocus: hands the view for a while to a focus camera, to show the player a place or a
// person, and gives it back.
//
// Focus(), a routine of this component (every wait, even of 0 s, resumes in a later frame):
//   wait StartDelay; default blend = BlendModeStart; focus camera active at Priority, following
//   and looking at the player as asked; HUD focus = OffControls, then controls = !OffControls;
//   wait StartEventDelay; On_VirtualCameraFocus_Start;
//   wait FocusTimer; default blend = BlendModeEnd; wait 0.1 s;
//   with EndManually: stop here, the focus camera stays live until FocusEnd;
//   otherwise: focus camera inactive at priority 0 (the view blends back); wait EndEventDelay;
//   HUD focus = !OnControls, then controls = OnControls, then On_VirtualCameraFocus_End.
// FocusEnd(), the manual end: focus camera inactive at priority 0; wait EndEventDelay;
//   On_VirtualCameraFocus_End first, then HUD focus and controls as above, then this object
//   active = !DisableAtEnd.
// The two ends restore controls and fire the end event in opposite orders, and only the manual
// end deactivates this object. A second Focus runs a second sequence beside the first.
//
// The focus camera starts inactive whatever the scene says: this component deactivates it on its
// first frame. The player is the transform of the hub's Player.

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class CameraFocus : public engine::Component {
 public:
  CameraFocus();

  float FocusTimer = 5.0f;
  int Priority = 11;
  engine::CameraBlendDefinition BlendModeStart;
  engine::CameraBlendDefinition BlendModeEnd;
  bool OffControls = true;
  bool OnControls = true;
  float StartDelay = 0.0f;
  float StartEventDelay = 0.0f;
  float EndEventDelay = 0.0f;
  bool EndManually = false;
  engine::Ref<engine::VirtualCamera> VirtualCameraFocus;
  bool FollowPlayer = false;
  bool LookAtPlayer = false;
  bool DisableAtEnd = true;
  engine::EventList On_VirtualCameraFocus_Start;
  engine::EventList On_VirtualCameraFocus_End;

  // The pause between setting the end blend and releasing the focus camera.
  static constexpr float kReleaseDelay = 0.1f;

  void Focus();
  void FocusEnd();

  static void Reflect(engine::TypeBuilder<CameraFocus>& t);

 protected:
  void Start() override;

 private:
  engine::Routine FocusSequence();
  engine::Routine ManualEnd();
  void SetDefaultBlend(const engine::CameraBlendDefinition& blend);
  void Release();
  // HUD focus = !OnControls, then the player's controls = OnControls.
  void RestoreControls();
};

}  // namespace game
