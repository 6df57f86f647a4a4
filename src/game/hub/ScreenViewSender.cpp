#include "game/hub/ScreenViewSender.h"

#include <exception>

#include "engine/core/Log.h"

namespace game {

void ScreenViewSender::Send(const std::string& name) {
  ScreenViewSender* sender = Current();
  if (!sender) return;
  try {
    sender->SendScreenView(name);
  } catch (const std::exception& e) {
    engine::Log::Warning("Screen view \"" + name + "\" not sent: " + e.what());
  } catch (...) {
    engine::Log::Warning("Screen view \"" + name + "\" not sent: the sender failed");
  }
}

}  // namespace game
