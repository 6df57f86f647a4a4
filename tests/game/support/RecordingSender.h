#pragma once
// A screen-view sender that keeps what it is sent, in order.

#include <string>
#include <vector>

#include "game/hub/ScreenViewSender.h"
#include "engine/core/Component.h"

namespace testing_support {

class RecordingSender : public engine::Component, public game::ScreenViewSender {
 public:
  std::vector<std::string> sent;
  void SendScreenView(const std::string& name) override { sent.push_back(name); }
};

}  // namespace testing_support
