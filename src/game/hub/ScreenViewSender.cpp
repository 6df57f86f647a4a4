#include "game/hub/ScreenViewSender.h"

#include "engine/core/SceneGraph.h"
#include "engine/runtime/World.h"

namespace game {

ScreenViewSender* ScreenViewSender::Current(engine::World& world) {
  return world.Graph().Instances().Get<ScreenViewSender>();
}

void ScreenViewSender::SetCurrent(engine::World& world, ScreenViewSender* sender) {
  world.Graph().Instances().Set(sender);
}

}  // namespace game
