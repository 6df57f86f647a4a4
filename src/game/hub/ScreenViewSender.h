#pragma once
// ScreenViewSender: where screen-view names go. The analytics sender implements it and makes
// itself current while it lives. Callers report through Send, which never fails.

#include <string>

#include "engine/core/Object.h"

namespace game {

class ScreenViewSender {
 public:
  virtual ~ScreenViewSender() = default;
  virtual void SendScreenView(const std::string& name) = 0;

  // May be absent.
  static ScreenViewSender* Current() { return current_.Get(); }
  // `sender` must be a scene object (a component), so that it goes absent when destroyed.
  static void SetCurrent(ScreenViewSender* sender) { current_ = engine::Ref<ScreenViewSender>(sender); }
  // Hands `name` to the current sender; without one it goes nowhere. Whatever the sender throws
  // is logged as a warning and stops there: analytics never stops the game.
  static void Send(const std::string& name);

 private:
  static inline engine::Ref<ScreenViewSender> current_;
};

}  // namespace game
