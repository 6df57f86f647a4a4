/*
 * Runs the managers' registered Init calls in one pass and passes requests on to the player, the
 * clock and analytics. InitAllBehavior caches the player's controls, and SetControlls acts on that
 * cached reference, so it has no effect until InitAllBehavior has found some.
 */
#include "game/hub/GameManager.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflection.h"
#include "game/hub/ASMethods.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/World.h"
#include "game/hub/ScreenViewSender.h"

namespace game {

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
  t.about("The hub of a gameplay scene: initialises the managers and reaches the player")
      .field("Player", &GameManager::Player).about("The animator of the player character, whose object carries its ControllerInputManager")
      .op("InitAllBehavior", &GameManager::InitAllBehavior).about("Initialises every manager registered with the hub (runs on the first frame)")
      .op("SetControlls", &GameManager::SetControlls).about("False freezes the player's movement input, true gives it back")
      .op("SetPlayerPosition", &GameManager::SetPlayerPosition).about("Gives the player the position and rotation of the given transform")
      .op("TimeScale", &GameManager::TimeScale).about("Sets the game-time scale (1 is normal speed)")
      .op("GoogleAnalytic", &GameManager::GoogleAnalytic).about("Reports the given screen name to analytics and the log");
}
REGISTER_COMPONENT(GameManager);

void GameManager::InitAllBehavior() {
  Time().SetTargetFrameRate(60);
  // Taken before the pass so that an Init calling SetControlls already reaches the player. A
  // Player assigned later is picked up when InitAllBehavior runs again, which also calls every
  // entry still in the list again.
  controls_ = Player ? engine::Ref<PlayerControls>(Player->GetComponent<PlayerControls>()) : nullptr;
  m_InitAllBehavior.Invoke();
}

void GameManager::SetControlls(bool value) {
  if (PlayerControls* controls = controls_.Get()) controls->SetCanControl(value);
}

void GameManager::SetPlayerPosition(engine::Transform* t) {
  // A missing transform or player leaves everything where it is.
  if (!t || !Player) return;
  ASMethods::Align(Player->GetTransform(), *t);
}

void GameManager::TimeScale(float time) { Time().SetTimeScale(time); }

void GameManager::GoogleAnalytic(const std::string& str) {
  ScreenViewSender::Send(World(), str);
  engine::Log::Info(str, this);
}

}  // namespace game
