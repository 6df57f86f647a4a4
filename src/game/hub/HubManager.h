#pragma once
// HubManager<T, read>: the base of the gameplay scene's managers that the hub initialises: the
// camera, characters, dialogue and cutscene managers, the environment loader, the activity
// manager, the HUD and the fader.
//
// On top of ManagerComponent (Instance in the form `read`, claimed in Awake):
//   Awake   claims Instance, then registers T::Init with the hub when T's InitFromGameManager is
//           set and a hub is found (RegisterInit, GameManager.h): Init runs on the hub's first
//           frame, in registration order.
//   Start   runs Init when the hub will not: InitFromGameManager clear, or no hub at Awake.
// A second manager of a type is not Instance, and registers and runs its Init all the same.
//
// T provides `bool InitFromGameManager` (its designer field, listed in T's reflection table) and a
// public `void Init()`. A manager with work of its own in Awake overrides it and calls
// HubManager::Awake at the point where the claim belongs.

#include "engine/runtime/ManagerComponent.h"
#include "game/hub/GameManager.h"

namespace game {

template <class T, engine::InstanceRead kRead>
class HubManager : public engine::ManagerComponent<T, kRead> {
 protected:
  void Awake() override {
    engine::ManagerComponent<T, kRead>::Awake();
    T& self = static_cast<T&>(*this);
    initFromHub_ = RegisterInit(self, self.InitFromGameManager);
  }
  void Start() override {
    if (!initFromHub_) static_cast<T&>(*this).Init();
  }

 private:
  bool initFromHub_ = false;
};

}  // namespace game
