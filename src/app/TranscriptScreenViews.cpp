/*
 * Hangs the sender on a new object that survives scene loads and makes it the world's current one;
 * screen names sent to it become info log lines.
 */
#include "app/TranscriptScreenViews.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/runtime/World.h"

namespace app {

void TranscriptScreenViews::Install(engine::World& world) {
  engine::GameObject& keeper = world.Graph().CreateObject("Transcript Screen Views");
  world.Graph().DontDestroyOnLoad(keeper);
  game::ScreenViewSender::SetCurrent(world, keeper.AddComponent<TranscriptScreenViews>());
}

void TranscriptScreenViews::SendScreenView(const std::string& name) { engine::Log::Info("Screen view: " + name); }

}  // namespace app
