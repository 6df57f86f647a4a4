/*
 * Compares episode and level records by content and sizes a new episode's level array.
 */
#include "game/progress/EpisodeData.h"

namespace game {

bool operator==(const LevelData& a, const LevelData& b) {
  return SameValue(a.LevelSceneName, b.LevelSceneName) && a.Unlock == b.Unlock;
}

// A TotalLevel of -3 stays in EpisodeTotalLevel as given, while the array gets length 0.
EpisodeData::EpisodeData(int32_t TotalLevel, bool isUnlock)
    : EpisodeTotalLevel(TotalLevel),
      Unlock(isUnlock),
      m_LevelData(MakeArray<LevelData>(TotalLevel > 0 ? static_cast<size_t>(TotalLevel) : 0)) {}

bool operator==(const EpisodeData& a, const EpisodeData& b) {
  return a.EpisodeTotalLevel == b.EpisodeTotalLevel && a.Unlock == b.Unlock && SameValue(a.m_LevelData, b.m_LevelData);
}

}  // namespace game
