// Worlds share nothing: each has its own managers, layer names, screen-view sender and save
// directory, whether they live side by side or one after the other.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneGraph.h"
#include "engine/files/DataDirectory.h"
#include "engine/runtime/World.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/platform/PlatformServices.h"
#include "game/hub/GameManager.h"
#include "game/hub/ScreenViewSender.h"
#include "game/progress/DataManager.h"
#include "game/progress/SaveLoadData.h"
#include "game/support/RecordingSender.h"
#include "support/WorldFixture.h"

namespace game {
namespace {

using testing_support::TempDir;

// Worlds may share the content directory but get their own platform services, and with them their
// own save directory.
engine::WorldOptions Saving(const TempDir& content, const TempDir& saves) {
  engine::WorldOptions options{content.Path()};
  options.platform = std::make_unique<engine::PlatformServices>(engine::DataDirectory(saves.Path()));
  return options;
}

// Adds the component to a new object. The world owns both, so the reference is valid only while
// that world and object live.
template <class T>
T& Create(engine::World& world, const std::string& name) {
  return *world.Graph().CreateObject(name).AddComponent<T>();
}

// Returns -1 when there is no save or no player data, which keeps a missing file apart from a save
// with 0 coins.
int32_t CoinsOnDisk(const TempDir& saves) {
  const auto data = SaveLoadData(saves.Path()).LoadData();
  return data && data->m_PlayerData ? data->m_PlayerData->PlayerCoins : -1;
}

TEST(WorldIsolationTest, WorldsSideBySideSeeOnlyTheirOwnManagersLayersSenderAndSaves) {
  TempDir content, savesA, savesB;
  engine::World a(Saving(content, savesA));
  engine::World b(Saving(content, savesB));

  GameManager& hubA = Create<GameManager>(a, "Hub");
  EXPECT_EQ(GameManager::Instance(a), &hubA);
  // Checked before b has a hub, when an instance shared between worlds would show up as a's hub.
  EXPECT_EQ(GameManager::Instance(b), nullptr) << "a search in b finds nothing of a's";
  GameManager& hubB = Create<GameManager>(b, "Hub");
  EXPECT_EQ(GameManager::Instance(a), &hubA) << "b's hub claims b's instance, not a's";
  EXPECT_EQ(GameManager::Instance(b), &hubB);

  a.Graph().LayerNames().Define(8, "Ground");
  EXPECT_EQ(a.Graph().LayerNames().NameToLayer("Ground"), 8);
  // -1 is the answer for a name the world doesn't know.
  EXPECT_EQ(b.Graph().LayerNames().NameToLayer("Ground"), -1);

  auto& sender = Create<testing_support::RecordingSender>(a, "Analytics");
  ScreenViewSender::SetCurrent(a, &sender);
  EXPECT_EQ(ScreenViewSender::Current(a), &sender);
  EXPECT_EQ(ScreenViewSender::Current(b), nullptr);

  DataManager& dataA = Create<DataManager>(a, "Data");
  DataManager& dataB = Create<DataManager>(b, "Data");
  // A second manager in one world destroys itself, so this one survives only if the search for an
  // existing manager stays within b.
  EXPECT_FALSE(dataB.GetGameObject().IsDestroyed()) << "the first manager of b, not a second one of a";
  EXPECT_EQ(DataManager::Instance(a), &dataA);
  EXPECT_EQ(DataManager::Instance(b), &dataB);
  // The amounts differ so that a mix-up shows: one shared save would hold 7 + 3 = 10.
  dataA.SetCoins(7);
  dataB.SetCoins(3);
  EXPECT_EQ(CoinsOnDisk(savesA), 7);
  EXPECT_EQ(CoinsOnDisk(savesB), 3);
}

TEST(WorldIsolationTest, AWorldLeavesNothingBehindForTheNext) {
  TempDir content, saves;
  {
    // The inner scope destroys this world before the next is made, so anything found later would
    // have outlived it.
    engine::World first(Saving(content, saves));
    first.Graph().LayerNames().Define(8, "Ground");
    Create<GameManager>(first, "Hub");
    Create<DataManager>(first, "Data").SetCoins(7);
  }
  // Capturing starts before the next world exists, so its messages are caught from the beginning.
  engine::LogCapture log;
  // Uses the same content directory but sets no platform services, so no save directory is given.
  engine::World next{engine::WorldOptions{content.Path()}};
  EXPECT_EQ(next.Graph().LayerNames().NameToLayer("Ground"), -1);
  EXPECT_EQ(GameManager::Instance(next), nullptr);
  DataManager& data = Create<DataManager>(next, "Data");
  EXPECT_TRUE(log.Contains("No save directory: the game data is kept in memory only")) << "not the first world's";
  // Reading the first world's save would give 7 here. The last check shows that its file is still
  // there, unchanged.
  EXPECT_EQ(data.GetCoins(), 0);
  EXPECT_EQ(CoinsOnDisk(saves), 7);
}

}  // namespace
}  // namespace game
