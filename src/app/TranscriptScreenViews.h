#pragma once
// TranscriptScreenViews: the screen-view sender of a headless run until the scenes bring their
// own. It writes each screen name to the transcript ("Screen view: Main Menu") and sends nothing
// anywhere. Install() puts it on an object that outlives scene loads and makes it current; an
// analytics sender that makes itself current later takes over.

#include <string>

#include "engine/core/Component.h"
#include "game/hub/ScreenViewSender.h"

namespace engine {
class World;
}

namespace app {

class TranscriptScreenViews final : public engine::Component, public game::ScreenViewSender {
 public:
  static void Install(engine::World& world);
  void SendScreenView(const std::string& name) override;
};

}  // namespace app
