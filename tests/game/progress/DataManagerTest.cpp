// DataManager in a headless world: first and second run, coins, unlocks, and the one live
// manager across scene loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/DataDirectory.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/platform/PlatformServices.h"
#include "game/progress/DataManager.h"
#include "game/progress/SaveLoadData.h"
#include "support/WorldFixture.h"

namespace game {
namespace {

using engine::LogLevel;

// Each test gets its own temporary save directory, so a save written by one test is never the
// first run of another.
class DataManagerTest : public testing_support::WorldFixture {
 protected:
  // A world whose persistent-data directory is saves_, as the app makes it.
  DataManagerTest() {
    engine::WorldOptions options = Options();
    // saves_ is declared last but is constructed before this constructor's body runs, so its path
    // is valid here.
    options.platform = std::make_unique<engine::PlatformServices>(engine::DataDirectory(saves_.Path()));
    // The options own the platform services through a unique_ptr, so they have to be moved.
    NewWorld(std::move(options));
  }

  // A manager loads or creates its data as it is added, with no frame needed, so files must be
  // prepared before this call. While another manager is alive the new one destroys itself, so end
  // the first run before calling this again.
  DataManager& CreateManager(const std::string& name = "Data") {
    return *Graph().CreateObject(name).AddComponent<DataManager>();
  }

  // Ends the manager's run as quitting would: the next manager starts like a new run.
  void EndRun(DataManager& manager) {
    // Destroying the manager doesn't save, so changes held only in memory are lost. The frame lets
    // the destruction finish, and the log is cleared so that the next run's messages stand alone.
    Graph().Destroy(manager.GetGameObject());
    Frames(1);
    log_.Clear();
  }

  // Reads the file afresh on each call, independent of the live manager. The result can be null,
  // so tests that depend on the file check it first.
  std::unique_ptr<GameData> OnDisk() const { return SaveLoadData(saves_.Path()).LoadData(); }

  testing_support::TempDir saves_;
};

TEST_F(DataManagerTest, FirstRunWritesTheDefaultTreeAndTheSecondReadsIt) {
  DataManager& first = CreateManager();
  EXPECT_TRUE(log_.Contains("Default", LogLevel::Info));
  EXPECT_EQ(DataManager::Instance(World()), &first);
  ASSERT_TRUE(first.Data);
  EXPECT_EQ(first.GetCoins(), 0);
  EXPECT_TRUE(first.LevelIsUnlock(0, 0));
  EXPECT_FALSE(first.LevelIsUnlock(0, 1));
  EXPECT_EQ(first.CurrentLevelScene(), "Level1");
  ASSERT_TRUE(OnDisk());
  EXPECT_EQ(*OnDisk(), GameData());

  EndRun(first);
  DataManager& second = CreateManager();
  EXPECT_TRUE(log_.Contains("Load From file", LogLevel::Info));
  // Meaningful only because EndRun cleared the log, which held this message from the first run.
  EXPECT_FALSE(log_.Contains("Default"));
  ASSERT_TRUE(second.Data);
  EXPECT_EQ(*second.Data, GameData());
}

TEST_F(DataManagerTest, SetCoinsShowsTheTotalSavesAndReloads) {
  DataManager& manager = CreateManager();
  std::vector<std::string> label;
  const auto show = [&](const std::string& text) { label.push_back(text); };
  // Kept for its address alone. SetCoins saves and reads the tree back, which replaces it, so
  // pointers into Data must not be used after the call.
  const PlayerData* before = manager.Data->m_PlayerData.get();
  // The amount is added to the total, not stored as the total: 50 and 50 make 100. The callback
  // receives the new total as text.
  manager.SetCoins(50, show);
  manager.SetCoins(50, show);
  EXPECT_EQ(label, (std::vector<std::string>{"X50", "X100"}));
  EXPECT_EQ(manager.GetCoins(), 100);
  EXPECT_NE(manager.Data->m_PlayerData.get(), before) << "the tree is the copy read back";
  EXPECT_EQ(OnDisk()->m_PlayerData->PlayerCoins, 100);

  // A negative amount subtracts, and the callback may be left out.
  manager.SetCoins(-30);
  EXPECT_EQ(manager.GetCoins(), 70);
  // 70 plus the largest int32 would overflow, so the sum is held at 2147483647.
  manager.SetCoins(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(manager.GetCoins(), std::numeric_limits<int32_t>::max()) << "the total stops at the limit";
}

TEST_F(DataManagerTest, UnlockNextLevelChangesMemoryOnlyAndUnlockAllSaves) {
  DataManager& manager = CreateManager();
  // Unlocks the level after CurrentLevel, which is 0 here, so level 1 opens in memory while the
  // file still has it locked.
  manager.UnlockNextLevel();
  EXPECT_TRUE(manager.LevelIsUnlock(0, 1));
  EXPECT_FALSE(OnDisk()->m_EpisodeData->at(0)->m_LevelData->at(1)->Unlock);
  EndRun(manager);
  DataManager& next = CreateManager();
  EXPECT_FALSE(next.LevelIsUnlock(0, 1)) << "a later run without a save reads it locked";

  next.Data->CurrentLevel = GameData::kDefaultLevels - 1;
  next.UnlockNextLevel();  // the episode's last level: nothing to unlock
  next.Data->CurrentLevel = 0;
  next.UnlockAllLevels(0);
  next.UnlockAllWeapons();
  // Read without calling Save, so the two unlock-all calls must have saved by themselves.
  const auto saved = OnDisk();
  for (const auto& level : *saved->m_EpisodeData->at(0)->m_LevelData) EXPECT_TRUE(level->Unlock);
  for (const auto& category : *saved->m_WeaponData->m_Weapons) {
    for (const auto& weapon : *category->Weapon) EXPECT_TRUE(weapon->unlock);
  }
  EXPECT_EQ(*next.Data, *saved);
}

TEST_F(DataManagerTest, QueriesOutsideTheTreeOrOnAnEmptyTreeAnswerNothing) {
  DataManager& manager = CreateManager();
  // An index outside the tree gives false, the same answer as a locked level, so a caller can't
  // tell the two apart.
  EXPECT_FALSE(manager.LevelIsUnlock(0, 10));
  EXPECT_FALSE(manager.LevelIsUnlock(1, 0));
  EXPECT_FALSE(manager.LevelIsUnlock(-1, 0));
  manager.Data->CurrentLevel = 42;
  EXPECT_EQ(manager.CurrentLevelScene(), "");

  // A missing file empties the tree on Load. This differs from a file that exists but can't be
  // read, where the tree in memory is kept.
  std::filesystem::remove(SaveLoadData(saves_.Path()).FilePath());
  manager.Load();
  EXPECT_TRUE(log_.Contains("No File Found", LogLevel::Error));
  EXPECT_EQ(manager.Data, nullptr);
  // With no tree, each of these calls must return without touching it.
  manager.SetCoins(5);
  manager.UnlockNextLevel();
  manager.UnlockAllWeapons();
  manager.Save();
  EXPECT_EQ(manager.GetCoins(), 0);
  EXPECT_FALSE(manager.LevelIsUnlock(0, 0));
  EXPECT_EQ(manager.CurrentLevelScene(), "");
  EXPECT_FALSE(SaveLoadData(saves_.Path()).FileCheck()) << "an empty tree is never written";
}

TEST_F(DataManagerTest, AnUnreadableSaveIsKeptAsideAndTheDefaultTreeReplacesIt) {
  // Written before the manager exists, because the manager reads the file as soon as it is added.
  testing_support::WriteFile(SaveLoadData(saves_.Path()).FilePath(), "garbage");
  DataManager& manager = CreateManager();
  ASSERT_TRUE(manager.Data);
  EXPECT_EQ(*manager.Data, GameData());
  EXPECT_TRUE(log_.Contains("Default", LogLevel::Info));
  bool keptAside = false;
  for (const auto& entry : log_.Entries()) {
    // Matches a fragment of the message, at error level only.
    keptAside = keptAside || (entry.level == LogLevel::Error && entry.message.find("kept as") != std::string::npos);
  }
  EXPECT_TRUE(keptAside);
  EXPECT_TRUE(std::filesystem::exists(saves_.Path() / "Tallowick.Data.unreadable-1"));
  EXPECT_EQ(*OnDisk(), GameData());
}

// A save file that cannot be read is not overwritten by the default tree: play goes on in memory,
// and the next save that can write does.
TEST_F(DataManagerTest, AnUnreadableSaveIsLeftAloneUntilTheNextSave) {
  const std::filesystem::path file = SaveLoadData(saves_.Path()).FilePath();
  // A directory with something in it takes the place of the save file. It can be neither read as a
  // file nor replaced by one, so both loading and saving fail.
  std::filesystem::create_directories(file / "inside");
  DataManager& manager = CreateManager();
  ASSERT_TRUE(manager.Data);
  EXPECT_EQ(*manager.Data, GameData());
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside")) << "nothing was overwritten";
  // Unlike a file with bad contents, one that can't be read at all isn't moved aside.
  EXPECT_FALSE(std::filesystem::exists(saves_.Path() / "Tallowick.Data.unreadable-1"));

  manager.SetCoins(4);  // cannot replace a directory: the coins stay in memory
  EXPECT_EQ(manager.GetCoins(), 4);
  manager.Load();
  EXPECT_EQ(manager.GetCoins(), 4) << "a load that cannot read keeps the tree";

  std::filesystem::remove_all(file);
  // The path is free again, so this save succeeds. The total of 7 includes the 4 coins that were
  // held only in memory.
  manager.SetCoins(3);
  EXPECT_EQ(manager.GetCoins(), 7);
  ASSERT_TRUE(OnDisk());
  EXPECT_EQ(OnDisk()->m_PlayerData->PlayerCoins, 7);
}

TEST_F(DataManagerTest, StartingClearsWhatAnInterruptedSaveLeftBehind) {
  const std::filesystem::path stale = saves_.Path() / "Tallowick.Data.tmp-00000000abcd";
  testing_support::WriteFile(stale, "half a save");
  CreateManager();
  EXPECT_FALSE(std::filesystem::exists(stale));
  // The leftover isn't taken for a save: the run starts from the default tree.
  EXPECT_EQ(*OnDisk(), GameData());
}

TEST_F(DataManagerTest, TheFirstManagerLivesOnAcrossScenesAndLaterOnesDestroyThemselves) {
  LoadScene("Main Menu", "objects: [{name: Data, components: [DataManager: {}]}]");
  DataManager* first = DataManager::Instance(World());
  ASSERT_NE(first, nullptr);
  first->SetCoins(10);
  // Cleared so that the last two checks cover only the second scene, whose manager must give way
  // before it loads or creates data.
  log_.Clear();

  LoadScene("Level_Selection", "objects: [{name: Data, components: [DataManager: {}]}, {name: Other}]");
  // Gives the duplicate's destruction a frame to finish.
  Frames(1);
  EXPECT_EQ(DataManager::Instance(World()), first);
  // Inactive objects are searched too, so a duplicate that was merely switched off would be found.
  EXPECT_EQ(Graph().FindObjectsOfType<DataManager>(true), std::vector<DataManager*>{first});
  EXPECT_TRUE(first->GetGameObject().GetScene().IsPersistent());
  EXPECT_EQ(first->GetCoins(), 10);
  EXPECT_FALSE(log_.Contains("Load From file"));
  EXPECT_FALSE(log_.Contains("Default"));
}

TEST_F(DataManagerTest, WithoutASaveDirectoryTheTreeLivesInMemory) {
  // Replaces the fixture's world with one whose options name no save directory.
  NewWorld(Options());
  DataManager& manager = CreateManager();
  EXPECT_TRUE(log_.Contains("No save directory: the game data is kept in memory only", LogLevel::Error));
  // There is no file to read back, so the total has to survive in the tree itself.
  manager.SetCoins(5);
  EXPECT_EQ(manager.GetCoins(), 5);
}

}  // namespace
}  // namespace game
