#pragma once
// Writes a game-data tree as one [MS-NRBF] stream, record for record as the .NET binary
// formatter writes the same classes: ids handed out breadth-first as objects are first met,
// one class-with-members-and-types record per class and class-with-id records after it, each
// string object written once and referenced afterwards, runs of empty array entries folded.

#include <cstdint>
#include <vector>

#include "game/progress/GameData.h"

namespace game {

class NrbfWriter {
 public:
  // Replaces the contents of `out` with the stream. `out` keeps its capacity, so a caller that
  // writes repeatedly allocates for the bytes once.
  static void Write(const GameData& data, std::vector<uint8_t>& out);
  static std::vector<uint8_t> Write(const GameData& data);
};

}  // namespace game
