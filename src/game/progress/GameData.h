#pragma once
// The root of the game-data tree: coins, character, weapons, and the episodes of levels.
// Each record owns its children; members may be absent in a tree read from a file.

#include <cstdint>
#include <memory>

#include "game/progress/EpisodeData.h"
#include "game/progress/PlayerData.h"
#include "game/progress/WeaponData.h"

namespace game {

struct GameData {
  std::unique_ptr<PlayerData> m_PlayerData;
  std::unique_ptr<CharacterData> m_CharacterData;
  std::unique_ptr<WeaponData> m_WeaponData;
  int32_t CurrentEpisode = 0;
  int32_t CurrentLevel = 0;
  RecordArray<EpisodeData> m_EpisodeData;

  static constexpr int32_t kDefaultLevels = 10;

  // The tree of a first run: no coins, character 0, the default weapons, and one unlocked
  // episode of ten levels "Level1".."Level10" of which only the first is unlocked.
  GameData();
  explicit GameData(EmptyRecord) {}
  friend bool operator==(const GameData& a, const GameData& b);
};

}  // namespace game
