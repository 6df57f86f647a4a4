#include "game/hub/IUpdateOptimizer.h"

#include "game/hub/GameManager.h"

namespace game {

namespace {
template <auto Op, class Interface>
void Change(Interface* self, CallbackList GameManager::*list, bool add) {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  if (add) {
    (hub->*list).Add<Op>(self);
  } else {
    (hub->*list).Remove<Op>(self);
  }
}
}  // namespace

void IUpdateOptimizer::AddUpdate() {
  Change<&IUpdateOptimizer::TickUpdate>(this, &GameManager::m_TickUpdate, true);
}
void IUpdateOptimizer::RemoveUpdate() {
  Change<&IUpdateOptimizer::TickUpdate>(this, &GameManager::m_TickUpdate, false);
}
void IFixedUpdateOptimizer::AddFixedUpdate() {
  Change<&IFixedUpdateOptimizer::FixedTickUpdate>(this, &GameManager::m_FixedTickUpdate, true);
}
void IFixedUpdateOptimizer::RemoveFixedUpdate() {
  Change<&IFixedUpdateOptimizer::FixedTickUpdate>(this, &GameManager::m_FixedTickUpdate, false);
}

}  // namespace game
