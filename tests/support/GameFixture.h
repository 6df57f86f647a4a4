#pragma once
// A headless world as the game runs it: WorldFixture plus the standard engine systems (physics,
// user interface). Navigation meshes the content has no current bake for are built on a worker
// thread and waited for at their first use, so that tests do not depend on the thread's speed.

#include "engine/nav/NavigationSystem.h"
#include "engine/systems/StandardSystems.h"
#include "support/WorldFixture.h"

namespace testing_support {

class GameFixture : public WorldFixture {
 protected:
  GameFixture() { AddSystems(); }
  explicit GameFixture(const std::filesystem::path& contentRoot) : WorldFixture(contentRoot) { AddSystems(); }
  void AddSystems() {
    engine::AddStandardSystems(World());
    engine::NavigationSystem::Of(World())->SetBuilds(engine::NavigationSystem::Builds::Awaited);
  }
};

}  // namespace testing_support
