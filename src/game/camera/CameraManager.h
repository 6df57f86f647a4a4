#pragma once
// CameraManager: the gameplay scene's hold on the camera rig. Init takes the engine camera on the
// brain's object, the player's input controller, and clears the free-look camera's input names,
// so that the look axes move it only through the values its tick writes: the touch look axes
// while the player has control, nothing otherwise. Offers shake, update mode, heading and
// default blend to event lists and other components.
//
// Choice of this manager: with no player input controller found by Init, the look input is held
// at 0, as when the controls are off.

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/hub/HubManager.h"
#include "game/hub/IUpdateOptimizer.h"

namespace game {

class ControllerInputManager;

// Instance(world): the camera manager of `world`'s loaded scenes; may be absent.
class CameraManager : public HubManager<CameraManager, engine::InstanceRead::Searching>, public IUpdateOptimizer {
 public:
  bool InitFromGameManager = true;
  engine::Ref<engine::CameraBrain> CameraBrain;
  engine::Ref<engine::FreeLookCamera> MainCamera;
  engine::Ref<engine::ImpulseSource> DefaultCameraShaker;

  // Touch input axes fed to the free-look camera.
  static constexpr const char* kLookX = "Mouse X";
  static constexpr const char* kLookY = "Mouse Y";

  void Init();
  void TickUpdate() override;
  void CameraInputCheck();
  void Shake();
  void ChangeCameraUpdateMode(engine::CameraUpdateMethod method);
  // Turns the free-look camera to `heading` around the player, in degrees.
  void CameraRotateTo(float heading);
  void BlendModeChange(const engine::CameraBlendDefinition& blend);

  // Found by Init, each may be absent: the engine camera on the brain's object, and the player's
  // input controller.
  engine::Camera* Camera() const { return camera_.Get(); }
  ControllerInputManager* Controller() const { return controller_.Get(); }

  static void Reflect(engine::TypeBuilder<CameraManager>& t);

 protected:
  void OnEnable() override { AddUpdate(); }
  void OnDisable() override { RemoveUpdate(); }

 private:
  engine::Ref<engine::Camera> camera_;
  engine::Ref<ControllerInputManager> controller_;
};

}  // namespace game
