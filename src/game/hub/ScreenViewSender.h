#pragma once
// ScreenViewSender: where the hub sends screen-view names. The analytics sender implements it
// and makes itself current while it lives; with none current, names are only logged.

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

 private:
  static inline engine::Ref<ScreenViewSender> current_;
};

}  // namespace game
