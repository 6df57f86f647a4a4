/*
 * Feeds the player's look input to the free-look camera and passes shakes, blends and headings on
 * to the rig. Init must run before the first useful tick: it caches the player's controller, and
 * until then CameraInputCheck sees no control and writes zeros.
 */
#include "game/camera/CameraManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "game/movement/ControllerInputManager.h"
#include "game/hub/GameManager.h"

namespace game {

void CameraManager::Reflect(engine::TypeBuilder<CameraManager>& t) {
  t.about("The scene's camera rig: look input to the free-look camera, shakes, blends and heading")
      .field("InitFromGameManager", &CameraManager::InitFromGameManager).about("Initialise from the GameManager's first frame instead of its own")
      .field("CameraBrain", &CameraManager::CameraBrain).about("The brain on the real camera")
      .field("MainCamera", &CameraManager::MainCamera).about("The free-look camera orbiting the player")
      .field("DefaultCameraShaker", &CameraManager::DefaultCameraShaker).about("Impulse source that Shake emits from")
      .op("Shake", &CameraManager::Shake).about("Shakes the view once: one impulse of the shaker, at its position with its default velocity")
      .op("CameraRotateTo", &CameraManager::CameraRotateTo).about("Turns the free-look camera to the given heading around the player (degrees)");
}
REGISTER_COMPONENT(CameraManager);

void CameraManager::Init() {
  GameManager* hub = GameManager::Instance(World());
  camera_ = engine::Ref<engine::Camera>(CameraBrain ? CameraBrain->GetComponent<engine::Camera>() : nullptr);
  if (MainCamera) {
    // CameraInputCheck writes the axis values itself, so the axes are left without an input name
    // of their own to read from.
    MainCamera->XAxis().inputName.clear();
    MainCamera->YAxis().inputName.clear();
  }
  ControllerInputManager* controller = hub && hub->Player ? hub->Player->GetComponent<ControllerInputManager>() : nullptr;
  // Looked up once: if the hub's Player is replaced later, the look input follows the old
  // controller until Init runs again.
  controller_ = engine::Ref<ControllerInputManager>(controller);
}

void CameraManager::TickUpdate() { CameraInputCheck(); }

void CameraManager::CameraInputCheck() {
  if (!MainCamera) return;
  const bool control = controller_ && controller_->CanControl;
  const engine::Input& input = World().GetInput();
  // Zero is written while control is off, instead of skipping the write; otherwise a last input of
  // 0.4 would stay on the axis and keep the camera turning.
  MainCamera->YAxis().inputValue = control ? input.GetAxis(kLookY) : 0.0f;
  MainCamera->XAxis().inputValue = control ? input.GetAxis(kLookX) : 0.0f;
}

void CameraManager::Shake() {
  if (DefaultCameraShaker) DefaultCameraShaker->GenerateImpulse();
}

void CameraManager::ChangeCameraUpdateMode(engine::CameraUpdateMethod method) {
  if (CameraBrain) CameraBrain->SetUpdateMethod(method);
}

// Sets the axis position itself, not its input, so the heading is absolute: calling it twice with
// 90 leaves the camera at 90. Look input goes on from there.
void CameraManager::CameraRotateTo(float heading) {
  if (MainCamera) MainCamera->XAxis().value = heading;
}

// Replaces the brain's default blend, which then stays in force until it is set again.
void CameraManager::BlendModeChange(const engine::CameraBlendDefinition& blend) {
  if (CameraBrain) CameraBrain->SetDefaultBlend(blend);
}

}  // namespace game
