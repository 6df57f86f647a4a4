#pragma once
// DataManager: owns the one live game-data tree and persists it through the save file.
//
// The first manager created in a World wins: it becomes Instance, its object survives scene
// loads, and it reads the save file (or writes the default tree on a first run; with a save file
// it cannot read, it plays the default tree in memory and leaves the file for the next save). Managers created
// later, for example by the next scene, destroy their own object. After every operation that
// saves, the tree is replaced by the copy read back from the file, so references into the old
// tree keep the old copy.
//
// The save file lives in the World's persistent-data directory (World::DataDir). A World without
// one keeps the tree in memory only, and an error says so on creation.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/ManagerComponent.h"
#include "game/progress/GameData.h"
#include "game/progress/SaveLoadData.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

// Instance(world): `world`'s live manager; may be absent.
class DataManager : public engine::ManagerComponent<DataManager, engine::InstanceRead::Searching> {
 public:
  // The live tree. Empty when the save file held no game data and nothing replaced it; every
  // operation then does nothing and every query answers 0, false or "".
  std::unique_ptr<GameData> Data;

  // Runs when the manager is created.
  void Initialized();

  // Shows a text on a label, for SetCoins.
  using TextLabel = std::function<void(const std::string& text)>;
  // Adds `coins` (negative to spend; the total stops at the 32-bit limits), shows "X" and the new
  // total on `text` if given, then saves and reloads.
  void SetCoins(int32_t coins, const TextLabel& text = {});
  int32_t GetCoins() const;

  void Save();
  // Data = the tree in the save file, or empty if there is none; a file that cannot be read at
  // all leaves Data as it is.
  void Load();
  // Saves, then reloads only if the save succeeded, so a failed save loses nothing in memory
  // (nor does a reload that cannot read the file).
  void SaveAndLoad();

  // Indices are zero-based; outside the arrays the answer is false / "".
  bool LevelIsUnlock(int32_t episodeIndex, int32_t levelIndex) const;
  std::string CurrentLevelScene() const;
  // Unlocks the level after CurrentLevel of CurrentEpisode, in memory only (no save). Nothing at
  // the episode's last level.
  void UnlockNextLevel();
  void UnlockAllLevels(int32_t episode);
  void UnlockAllWeapons();

  static void Reflect(engine::TypeBuilder<DataManager>& t);

 protected:
  void Awake() override { Initialized(); }

 private:
  std::optional<SaveLoadData> Store() const;
  EpisodeData* Episode(int64_t index) const;
  LevelData* Level(int64_t episode, int64_t level) const;
};

}  // namespace game
