#pragma once
// ScreenViewSender: where screen-view names go. The analytics sender implements it and makes
// itself its World's current sender while it lives; with none current, names go nowhere. Each
// World has its own. Callers report through Send, which never fails.

#include <string>

namespace engine {
class World;
}

namespace game {

class ScreenViewSender {
 public:
  virtual ~ScreenViewSender() = default;
  virtual void SendScreenView(const std::string& name) = 0;

  // `world`'s sender; may be absent.
  static ScreenViewSender* Current(engine::World& world);
  // `sender` must be a scene object of `world` (a component), so that it goes absent when
  // destroyed; null clears.
  static void SetCurrent(engine::World& world, ScreenViewSender* sender);
  // Hands `name` to `world`'s sender; without one it goes nowhere. Whatever the sender throws is
  // logged as a warning and stops there: analytics never stops the game.
  static void Send(engine::World& world, const std::string& name);
};

}  // namespace game
