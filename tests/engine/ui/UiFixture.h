#pragma once
// A headless world with the UI step, as the frame loop will run it.

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/ui/UISystem.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace ui_test {

class UiFixture : public testing_support::WorldFixture {
 protected:
  UiFixture() {
    World().AddSystem<engine::UISystem>(World().GetTime());
    testing_support::Recorder::Calls().clear();
  }

  engine::UISystem& System() { return *World().GetSystem<engine::UISystem>(); }

  // How often a Recorder labelled `label` was pinged.
  static int Pings(std::string_view label) {
    const std::string call = std::string(label) + ".Ping";
    const auto& calls = testing_support::Recorder::Calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

  template <class T>
  T& Get(std::string_view path) {
    T* component = Object(path).GetComponent<T>();
    if (!component) throw std::runtime_error("no such component on " + std::string(path));
    return *component;
  }
};

}  // namespace ui_test
