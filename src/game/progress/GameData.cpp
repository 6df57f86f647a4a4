/*
 * Builds the first-run tree and compares two trees member by member, stopping at the first
 * difference.
 */
#include "game/progress/GameData.h"

#include <string>

namespace game {

GameData::GameData()
    : m_PlayerData(std::make_unique<PlayerData>(0)),
      m_CharacterData(std::make_unique<CharacterData>(0)),
      m_WeaponData(std::make_unique<WeaponData>()),
      m_EpisodeData(MakeArray<EpisodeData>(1)) {
  // A reference, so the assignment below fills the array's slot before the loop reads through it.
  auto& episode = (*m_EpisodeData)[0];
  episode = std::make_unique<EpisodeData>(kDefaultLevels, true);
  // i = 0 gives an unlocked "Level1", i = 9 a locked "Level10".
  for (size_t i = 0; i < episode->m_LevelData->size(); ++i) {
    (*episode->m_LevelData)[i] = std::make_unique<LevelData>(MakeString("Level" + std::to_string(i + 1)), i == 0);
  }
}

bool operator==(const GameData& a, const GameData& b) {
  return SameValue(a.m_PlayerData, b.m_PlayerData) && SameValue(a.m_CharacterData, b.m_CharacterData) &&
         SameValue(a.m_WeaponData, b.m_WeaponData) && a.CurrentEpisode == b.CurrentEpisode &&
         a.CurrentLevel == b.CurrentLevel && SameValue(a.m_EpisodeData, b.m_EpisodeData);
}

}  // namespace game
