/*
 * Adds and removes implementers on the hub's lists through one helper, which receives the list as
 * a member pointer. Adding and removing pass the same interface pointer and operation, which is
 * how a removal finds its pair; each call handles one pair, so two adds need two removes.
 */
#include "game/hub/IUpdateOptimizer.h"

#include <cassert>

#include "game/hub/GameManager.h"

namespace game {

namespace {
// The hub is the one of the implementer's own World, which it reaches as the component it is.
template <auto Op, class Interface>
void Change(Interface* self, CallbackList GameManager::*list, bool add) {
  // A cross-cast: the interface is not derived from Component, so only the implementer's full type
  // links the two.
  auto* component = dynamic_cast<engine::Component*>(self);
  assert(component && "IUpdateOptimizer and IFixedUpdateOptimizer are implemented by components only");
  GameManager* hub = component ? GameManager::Instance(component->World()) : nullptr;
  // An add made while no hub exists is dropped, not queued, and has to be repeated once there is
  // one.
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
