#pragma once
// The player's coins and current character: two one-field records of the game-data tree.

#include <cstdint>

namespace game {

struct PlayerData {
  int32_t PlayerCoins = 0;

  explicit PlayerData(int32_t Coins) : PlayerCoins(Coins) {}
  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

struct CharacterData {
  int32_t CurrentCharacter = 0;

  explicit CharacterData(int32_t currentcharacter) : CurrentCharacter(currentcharacter) {}
  friend bool operator==(const CharacterData&, const CharacterData&) = default;
};

}  // namespace game
