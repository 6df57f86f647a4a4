#pragma once
// A headless world as the game runs it: WorldFixture plus the standard engine systems (physics,
// user interface).

#include "engine/systems/StandardSystems.h"
#include "support/WorldFixture.h"

namespace testing_support {

class GameFixture : public WorldFixture {
 protected:
  GameFixture() { engine::AddStandardSystems(World()); }
  explicit GameFixture(const std::filesystem::path& contentRoot) : WorldFixture(contentRoot) {
    engine::AddStandardSystems(World());
  }
};

}  // namespace testing_support
