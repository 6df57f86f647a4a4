#pragma once
// A headless game world with the shipped settings (content/settings.yaml), some of them replaced
// by a test, and the recording HTTP client.

#include <map>
#include <memory>
#include <string>

#include "engine/net/RecordingHttpClient.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/settings/ServiceSettings.h"
#include "engine/systems/StandardSystems.h"
#include "support/WorldFixture.h"

namespace testing_support {

class ServicesFixture : public WorldFixture {
 protected:
  ServicesFixture() { Restart(); }

  // Ends the world and starts a new one over the shipped settings with `changes` applied.
  void Restart(const std::map<std::string, std::string>& changes = {},
               engine::Network network = engine::Network::Recorded) {
    engine::WorldOptions options = Options();
    auto settings = std::make_unique<engine::ServiceSettings>(engine::ServiceSettings::Read("content/settings.yaml", std::nullopt));
    for (const auto& [key, value] : changes) settings->Set(key, value);
    options.settings = std::move(settings);
    NewWorld(std::move(options));
    engine::AddStandardSystems(World(), network);
  }

  engine::RecordingHttpClient& Http() { return *World().GetSystem<engine::RecordingHttpClient>(); }
};

}  // namespace testing_support
