// A preference store that stops writing mid-play: the game plays on with the values in memory
// and the log says so once.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/WorldOptions.h"
#include "game/progress/PrefKeys.h"
#include "game/support/HubScene.h"
#include "game/ui/UIManager.h"
#include "support/FailingPreferenceStore.h"
#include "support/GameFixture.h"

namespace {

using game::PrefKeys::Activity;
using testing_support::FailingPreferenceStore;

// Builds a world on a store whose writes can be made to fail at a chosen moment, with a hub scene
// to press Next in and a GamePlay scene to land in.
class PreferenceFailureTest : public testing_support::GameFixture {
 protected:
  PreferenceFailureTest() {
    engine::WorldOptions options = Options();
    // The store's warnings go to the log, where the test counts them.
    auto store = std::make_unique<FailingPreferenceStore>([](std::string_view w) { engine::Log::Warning(w); });
    // Taken before ownership moves into the options. Moving the unique_ptr leaves the object where
    // it is, so the pointer stays good as long as the store lives.
    store_ = store.get();
    options.preferences = std::move(store);
    NewWorld(std::move(options));
    engine::AddStandardSystems(World());
    WriteScene("GamePlay", "objects: [{name: Next Level}]");
    LoadHud();
  }
  void LoadHud() {
    LoadScene("Hud", testing_support::HubScene());
    Frames(1);
  }
  // Presses Next, steps frames until the load is done, checks that the new scene is there, and
  // loads the hub again for the next press.
  void PressNextAndLoad() {
    game::UIManager& hud = *game::UIManager::Instance(World());
    hud.Next();
    const engine::AsyncOperation load = hud.Operation();
    while (!load.IsDone()) Frames(1);
    EXPECT_NE(Graph().Find("Next Level"), nullptr) << "the level loaded";
    LoadHud();
  }
  FailingPreferenceStore* store_ = nullptr;
};

TEST_F(PreferenceFailureTest, NextAdvancesInMemoryWhenTheStoreCannotWrite) {
  // Written while the store still works, so the count starts at 1 and each press must add one in
  // spite of the failing writes.
  game::WritePref(World(), Activity, 1);
  store_->failing = FailingPreferenceStore::Failing::Writes;
  PressNextAndLoad();
  EXPECT_EQ(game::ReadPref(World(), Activity), 2);
  PressNextAndLoad();
  EXPECT_EQ(game::ReadPref(World(), Activity), 3);
  // Both presses happen with writes failing, yet one warning is expected. Matching the text keeps
  // unrelated warnings out of the count.
  const auto warnings = std::count_if(log_.Entries().begin(), log_.Entries().end(), [](const engine::LogEntry& e) {
    return e.level == engine::LogLevel::Warning && e.message.find("disk full") != std::string::npos;
  });
  EXPECT_EQ(warnings, 1);
}

}  // namespace
