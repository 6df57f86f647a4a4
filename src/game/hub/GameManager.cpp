#include "game/hub/GameManager.h"

#include "engine/reflect/Reflection.h"
#include "game/characters/ControllerInputManager.h"
#include "game/hub/ASMethods.h"
#include "engine/core/ManagerInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/World.h"
#include "game/hub/ScreenViewSender.h"

namespace game {

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
  t.field("Player", &GameManager::Player)
      .op("InitAllBehavior", &GameManager::InitAllBehavior)
      .op("SetControlls", &GameManager::SetControlls)
      .op("SetPlayerPosition", &GameManager::SetPlayerPosition)
      .op("TimeScale", &GameManager::TimeScale)
      .op("GoogleAnalytic", &GameManager::GoogleAnalytic);
}
REGISTER_COMPONENT(GameManager);

GameManager* GameManager::Instance(engine::World& world) { return engine::ManagerInstance<GameManager>::Searching(world.Graph()); }

void GameManager::Awake() { engine::ManagerInstance<GameManager>::Claim(*this); }

void GameManager::InitAllBehavior() {
  Time().SetTargetFrameRate(60);
  Controller_ = Player ? engine::Ref<ControllerInputManager>(Player->GetComponent<ControllerInputManager>()) : nullptr;
  m_InitAllBehavior.Invoke();
}

void GameManager::SetControlls(bool value) {
  if (ControllerInputManager* controller = Controller_.Get()) controller->CanControl = value;
}

void GameManager::SetPlayerPosition(engine::Transform* t) {
  if (!t || !Player) return;
  ASMethods::Align(Player->GetTransform(), *t);
}

void GameManager::TimeScale(float time) { Time().SetTimeScale(time); }

void GameManager::GoogleAnalytic(const std::string& str) {
  ScreenViewSender::Send(World(), str);
  engine::Log::Info(str, this);
}

}  // namespace game
