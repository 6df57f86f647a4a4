/*
 * Owns the game data tree and moves it between memory and the save file. At start one instance
 * claims its place, survives scene changes, and either loads the file or builds a default tree.
 * Changes are made directly in the tree; most of them then go through SaveAndLoad, which writes
 * the tree and replaces it with what was read back. Pointers into the tree therefore last only
 * until the next load.
 */
#include "game/progress/DataManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/files/DataDirectory.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"

namespace game {
namespace {

engine::LogLevel ToLogLevel(SaveLogLevel level) {
  switch (level) {
    case SaveLogLevel::Info: return engine::LogLevel::Info;
    case SaveLogLevel::Warning: return engine::LogLevel::Warning;
    case SaveLogLevel::Error: return engine::LogLevel::Error;
  }
  // Reached only by a value outside the enumerators, which is then logged as an error.
  return engine::LogLevel::Error;
}

// A missing array, an index out of range and an empty entry all give null, so callers need a
// single check. The 64-bit index lets them pass a computed value without overflow.
template <class T>
T* At(const RecordArray<T>& array, int64_t index) {
  if (!array || index < 0 || index >= static_cast<int64_t>(array->size())) return nullptr;
  return (*array)[static_cast<size_t>(index)].get();
}

}  // namespace

REGISTER_COMPONENT(DataManager);

void DataManager::Reflect(engine::TypeBuilder<DataManager>& t) {
  t.about("Keeps the game data (coins, levels, weapons) and its save file")
      .op("Save", &DataManager::Save).about("Writes the game data to the save file")
      .op("Load", &DataManager::Load).about("Reads the game data from the save file")
      .op("SaveAndLoad", &DataManager::SaveAndLoad).about("Saves, then reloads if the save succeeded")
      .op("UnlockNextLevel", &DataManager::UnlockNextLevel).about("Unlocks the level after the current one, in memory only")
      .op("UnlockAllLevels", &DataManager::UnlockAllLevels).about("Unlocks every level of the given episode (zero-based), then saves")
      .op("UnlockAllWeapons", &DataManager::UnlockAllWeapons).about("Unlocks every weapon, then saves");
}

std::optional<SaveLoadData> DataManager::Store() const {
  const engine::DataDirectory* directory = World().DataDir();
  if (!directory) return std::nullopt;
  // The log callback holds this manager's address, so a store must not outlive the manager; the
  // methods here keep it as a local.
  return SaveLoadData(directory->Path(), [this](SaveLogLevel level, std::string_view message) {
    engine::Log::Write(ToLogLevel(level), message, this);
  });
}

void DataManager::Initialized() {
  // Claiming, not the searching form: a search would find this very manager.
  if (!ClaimInstance()) {
    // A second manager removes its whole object and returns before it touches the save file. Its
    // tree is not filled here, one reason why the other methods check Data first.
    Graph().Destroy(GetGameObject());
    return;
  }
  Graph().DontDestroyOnLoad(GetGameObject());

  const std::optional<SaveLoadData> store = Store();
  if (!store) engine::Log::Error("No save directory: the game data is kept in memory only", this);
  if (store) store->RemoveStaleTemporaries();
  // A file that holds no game data is kept aside by the load, so the default tree below cannot
  // destroy it; one that could not be read at all is not overwritten until the next save.
  bool readFailed = false;
  if (store && store->FileCheck()) {
    SaveLoadData::Loaded loaded = store->Read();
    // The assignment is the test: a null tree falls through to the defaults, and readFailed then
    // decides whether they may be written to the file.
    if ((Data = std::move(loaded.tree))) {
      engine::Log::Info("Load From file", this);
      return;
    }
    readFailed = loaded.readFailed;
  }
  Data = std::make_unique<GameData>();
  if (store && !readFailed) store->SaveData(*Data);
  engine::Log::Info("Default", this);
}

// Adds to the total instead of replacing it, and a negative amount subtracts. The sum is formed in
// 64 bits and clamped: 2147483600 plus 100 would be 2147483700 and is stored as 2147483647.
void DataManager::SetCoins(int32_t coins, const TextLabel& text) {
  if (!Data || !Data->m_PlayerData) return;
  int32_t& total = Data->m_PlayerData->PlayerCoins;
  const int64_t sum = int64_t{total} + coins;
  total = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
  // Must stay ahead of SaveAndLoad: total refers into the tree, which the reload may replace.
  if (text) text("X" + std::to_string(total));
  SaveAndLoad();
}

int32_t DataManager::GetCoins() const { return Data && Data->m_PlayerData ? Data->m_PlayerData->PlayerCoins : 0; }

void DataManager::Save() {
  if (!Data) return;
  if (const auto store = Store()) store->SaveData(*Data);
}

void DataManager::Load() {
  const auto store = Store();
  if (!store) return;
  SaveLoadData::Loaded loaded = store->Read();
  // A failed read keeps the tree that is already in memory.
  if (!loaded.readFailed) Data = std::move(loaded.tree);
}

void DataManager::SaveAndLoad() {
  if (!Data) return;
  const auto store = Store();
  // Without a successful save the reload is skipped, since an older file would otherwise undo the
  // changes held in memory.
  if (!store || !store->SaveData(*Data)) return;
  SaveLoadData::Loaded loaded = store->Read();
  if (!loaded.readFailed) Data = std::move(loaded.tree);
}

EpisodeData* DataManager::Episode(int64_t index) const { return Data ? At(Data->m_EpisodeData, index) : nullptr; }

// The result points into the tree and must not be kept across Load or SaveAndLoad.
LevelData* DataManager::Level(int64_t episode, int64_t level) const {
  EpisodeData* e = Episode(episode);
  return e ? At(e->m_LevelData, level) : nullptr;
}

bool DataManager::LevelIsUnlock(int32_t episodeIndex, int32_t levelIndex) const {
  const LevelData* level = Level(episodeIndex, levelIndex);
  return level && level->Unlock;
}

// Gives an empty string when there is no data, no such level or no scene name.
std::string DataManager::CurrentLevelScene() const {
  if (!Data) return {};
  const LevelData* level = Level(Data->CurrentEpisode, Data->CurrentLevel);
  return level && level->LevelSceneName ? *level->LevelSceneName : std::string();
}

void DataManager::UnlockNextLevel() {
  if (!Data) return;
  // Widened before the addition so that the largest 32-bit index cannot overflow. In an episode of
  // five levels, current level 4 asks for index 5, gets null and changes nothing; the next episode
  // is not touched.
  if (LevelData* next = Level(Data->CurrentEpisode, int64_t{Data->CurrentLevel} + 1)) next->Unlock = true;
}

void DataManager::UnlockAllLevels(int32_t episode) {
  EpisodeData* e = Episode(episode);
  if (!e || !e->m_LevelData) return;
  for (auto& level : *e->m_LevelData) {
    if (level) level->Unlock = true;
  }
  // Comes after the loop because the reload may free the episode that e points to.
  SaveAndLoad();
}

void DataManager::UnlockAllWeapons() {
  if (!Data || !Data->m_WeaponData || !Data->m_WeaponData->m_Weapons) return;
  for (auto& category : *Data->m_WeaponData->m_Weapons) {
    // Categories and weapons that are empty are skipped, so a partly filled tree still gets its
    // remaining weapons unlocked and saved.
    if (!category || !category->Weapon) continue;
    for (auto& weapon : *category->Weapon) {
      if (weapon) weapon->unlock = true;
    }
  }
  SaveAndLoad();
}

}  // namespace game
