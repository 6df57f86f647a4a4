/*
 * Keeps one sender per World in the scene graph's instance registry and forwards screen names to
 * it, so a name reaches only the sender registered for the World passed in.
 */
#include "game/hub/ScreenViewSender.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/runtime/World.h"

namespace game {

ScreenViewSender* ScreenViewSender::Current(engine::World& world) {
  return world.Graph().Instances().Get<ScreenViewSender>();
}

void ScreenViewSender::SetCurrent(engine::World& world, ScreenViewSender* sender) {
  world.Graph().Instances().Set(sender);
}

void ScreenViewSender::Send(engine::World& world, const std::string& name) {
  ScreenViewSender* sender = Current(world);
  if (!sender) return;
  try {
    sender->SendScreenView(name);
  } catch (const std::exception& e) {
    engine::Log::Warning("Screen view \"" + name + "\" not sent: " + e.what());
  } catch (...) {
    // Catches thrown values not derived from std::exception, so callers need no handler.
    engine::Log::Warning("Screen view \"" + name + "\" not sent: the sender failed");
  }
}

}  // namespace game
