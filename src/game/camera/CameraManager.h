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
#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/hub/IUpdateOptimizer.h"

namespace game {

class ControllerInputManager;
class GameManager;

class CameraManager : public engine::Component, public IUpdateOptimizer {
 public:
  // The camera manager of `world`'s loaded scenes (searching form); may be absent.
  static CameraManager* Instance(engine::World& world);

  bool InitFromGameManager = true;
  engine::Ref<engine::CameraBrain> CameraBrain;
  engine::Ref<engine::FreeLookCamera> MainCamera;
  engine::Ref<engine::ImpulseSource> DefaultCameraShaker;
  // Set by Init; may be absent.
  engine::Ref<engine::Camera> camera;
  engine::Ref<GameManager> gameManager;
  engine::Ref<ControllerInputManager> Controller;

  // Touch input axes fed to the free-look camera.
  static constexpr const char* kLookX = "Mouse X";
  static constexpr const char* kLookY = "Mouse Y";

  void Init();
  void TickUpdate() override;
  void CameraInputCheck();
  void Shake();
  void ChangeCameraUpdateMode(engine::CameraUpdateMethod m_UpdateMethod);
  // Heading of the free-look camera around the player, in degrees.
  void CameraRotateTo(float X);
  void BlendModeChange(const engine::CameraBlendDefinition& Blend);

  static void Reflect(engine::TypeBuilder<CameraManager>& t);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override { AddUpdate(); }
  void OnDisable() override { RemoveUpdate(); }

 private:
  bool initFromHub_ = false;
};

}  // namespace game
