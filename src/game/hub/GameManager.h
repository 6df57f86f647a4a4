#pragma once
// GameManager: the hub of a gameplay scene.
//
// Managers register their Init when created (their base, HubManager.h, does) and the hub runs
// them all once on its first frame, in registration order, after setting the frame rate to 60
// and taking the player's input controller. Every frame it runs the tick list, every physics
// step the fixed-tick list.
//
// Choices left open by the hub's contract, and what this one does:
// - A manager that wants the hub but finds none at its creation initialises itself on its own
//   first frame (and says so in the log), so menus and tests without a hub still work.
// - An entry of a list that fails (throws) is logged and skipped; the rest of the pass runs.
// - A screen-view sender that fails is logged as a warning (ScreenViewSender::Send), and
//   GoogleAnalytic still logs the name.

#include <string>

#include "game/hub/CallbackList.h"
#include "game/hub/PlayerControls.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/runtime/ManagerComponent.h"

namespace engine {
class Animator;
}

namespace game {

// Instance(world): the hub of `world`'s loaded scenes; may be absent.
class GameManager : public engine::ManagerComponent<GameManager, engine::InstanceRead::Searching> {
 public:
  CallbackList m_InitAllBehavior;
  CallbackList m_TickUpdate;
  CallbackList m_FixedTickUpdate;
  // The animator of the player character. Its object's transform is the player's, and it carries
  // the player's controls (the ControllerInputManager).
  engine::Ref<engine::Animator> Player;

  void InitAllBehavior();
  void SetControlls(bool value);
  void SetPlayerPosition(engine::Transform* t);
  void TimeScale(float time);
  void GoogleAnalytic(const std::string& str);

  // May be absent until the first frame, or when the player has none.
  PlayerControls* Controls() const { return controls_.Get(); }

  static void Reflect(engine::TypeBuilder<GameManager>& t);

 protected:
  void Start() override { InitAllBehavior(); }
  void Update() override { m_TickUpdate.Invoke(); }
  void FixedUpdate() override { m_FixedTickUpdate.Invoke(); }

 private:
  engine::Ref<PlayerControls> controls_;
};

// Registers `manager`'s Init with the hub when `fromHub` is set and a hub exists. Returns whether
// the hub will call it; when it returns false the manager calls Init on its own first frame.
template <class T>
bool RegisterInit(T& manager, bool fromHub) {
  if (!fromHub) return false;
  GameManager* hub = GameManager::Instance(manager.World());
  if (!hub) {
    engine::Log::Warning(std::string(manager.TypeName()) + ": no GameManager in the loaded scenes; initialising on its first frame",
                         &manager);
    return false;
  }
  hub->m_InitAllBehavior.Add<&T::Init>(&manager);
  return true;
}

}  // namespace game
