#pragma once
// ControllerInputManager: the player's input reader, on the player character's object beside its
// CharacterController. Each frame, through the hub's tick list, it reads the stick ("Horizontal",
// "Vertical") and the buttons ("Jump", "Run"), makes the stick camera-relative, scales it by 0.5
// when walking and 1 in run mode, and calls Move once.
//
// CanControl false sends a zero motion and no jump every frame (presses made meanwhile are not
// kept); run mode is a toggle that survives it. Disabled, the component sends nothing at all.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/hub/IUpdateOptimizer.h"
#include "game/hub/PlayerControls.h"

namespace engine {
class Transform;
}

namespace game {

class CharacterController;

class ControllerInputManager : public engine::Component, public IUpdateOptimizer, public PlayerControls {
 public:
  // False freezes the player's movement input.
  bool CanControl = true;
  void SetCanControl(bool value) override { CanControl = value; }

  void Init();
  void InputHandler();
  void TickUpdate() override { InputHandler(); }

  bool RunMode() const { return m_Run; }
  engine::Vec3 LastMove() const { return m_Move; }
  engine::Transform* Camera() const { return m_Cam.Get(); }

  void AddWatchFields(engine::TraceRecord& sample) const override;
  static void Reflect(engine::TypeBuilder<ControllerInputManager>& t);

 protected:
  void OnEnable() override { AddUpdate(); }
  void OnDisable() override { RemoveUpdate(); }
  void Start() override { Init(); }

 private:
  engine::Ref<CharacterController> m_Character;
  engine::Ref<engine::Transform> m_Cam;
  engine::Vec3 m_CamForward{0.0f};
  engine::Vec3 m_Move{0.0f};
  bool m_Jump = false;
  bool m_Run = false;
};

}  // namespace game
