#pragma once
// ScreenViewSender: where the hub sends screen-view names. The analytics sender implements it
// and makes itself its World's current sender while it lives; with none current, names are only
// logged. Each World has its own.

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
};

}  // namespace game
