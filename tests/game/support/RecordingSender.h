#pragma once
// A screen-view sender that keeps what it is sent, in order, and can be made to fail.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneGraph.h"
#include "engine/runtime/World.h"
#include "game/hub/ScreenViewSender.h"

namespace testing_support {

class RecordingSender : public engine::Component, public game::ScreenViewSender {
 public:
  std::vector<std::string> sent;
  // Run after a name is kept, if set: throws to stand for a sender that fails.
  std::function<void()> thenFail;
  void SendScreenView(const std::string& name) override {
    sent.push_back(name);
    if (thenFail) thenFail();
  }
};

// A recording sender on an object that outlives scene loads, as the game's sender does, made the
// current one of `world`.
inline RecordingSender& KeepRecordingSender(engine::World& world) {
  engine::GameObject& keeper = world.Graph().CreateObject("Analytics");
  world.Graph().DontDestroyOnLoad(keeper);
  auto& sender = *keeper.AddComponent<RecordingSender>();
  game::ScreenViewSender::SetCurrent(world, &sender);
  return sender;
}

}  // namespace testing_support
