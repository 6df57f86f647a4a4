#pragma once
// Episodes and their levels: scene names and unlock flags.

#include <cstdint>

#include "game/progress/RecordTypes.h"

namespace game {

struct LevelData {
  SharedString LevelSceneName;  // may be absent
  bool Unlock = false;

  LevelData(SharedString sceneName, bool isUnlock) : LevelSceneName(std::move(sceneName)), Unlock(isUnlock) {}
  friend bool operator==(const LevelData& a, const LevelData& b);
};

struct EpisodeData {
  int32_t EpisodeTotalLevel = 0;
  bool Unlock = false;
  RecordArray<LevelData> m_LevelData;

  // `TotalLevel` empty level entries; the owner fills them. A negative count makes none.
  EpisodeData(int32_t TotalLevel, bool isUnlock);
  friend bool operator==(const EpisodeData& a, const EpisodeData& b);
};

}  // namespace game
