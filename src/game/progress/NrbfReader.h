#pragma once
// Reads a game-data tree from an [MS-NRBF] stream, following the standard: records in any
// order, any positive ids, references resolved after the last record, inline records as member
// values, class names matched to the game-data records (members by name), the library name
// not interpreted. Shared string objects come back shared.
//
// The input is untrusted (save files are shared between players). Every failure — truncation,
// unknown record types, duplicate or dangling ids, shared or cyclic objects, a record of the
// wrong kind for a member, a value over a limit — yields no tree and a message naming the
// byte offset. No length field sizes an allocation before it is checked against the limits
// below, and the parse state is reserved and grows in proportion to the input's bytes (runs of
// nulls are kept as runs), so peak memory is a constant times the input size plus the final
// tree, whose arrays hold at most kMaxTotalElements entries in all. Shared or cyclic objects are
// refused: records own their children, and a string is the only object two members may share.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "game/progress/GameData.h"

namespace game {

struct NrbfReadResult {
  std::unique_ptr<GameData> tree;  // absent when the input holds no game data
  std::string error;               // why not, starting with "byte N: "; empty with a tree
  // The file could not be read at all (permissions, a directory, an I/O error), so nothing is
  // known about its contents; false when bytes were read and did not decode.
  bool readFailed = false;
};

class NrbfReader {
 public:
  static constexpr size_t kMaxInputBytes = size_t{16} << 20;
  static constexpr int32_t kMaxObjects = 1 << 16;        // class, array and string records
  static constexpr int32_t kMaxArrayLength = 1 << 16;    // entries of one array
  static constexpr int32_t kMaxTotalElements = 1 << 18;  // entries of all arrays together
  static constexpr int32_t kMaxStringBytes = 1 << 16;    // one string, in UTF-8 bytes
  static constexpr int32_t kMaxLibraries = 16;
  static constexpr int32_t kMaxNesting = 32;  // records written inline inside other records

  static NrbfReadResult Read(std::span<const uint8_t> bytes);

  // Reads and parses a whole file. I/O failures (with readFailed set) and files over
  // kMaxInputBytes are reported in `error` like malformed content (without a byte offset).
  static NrbfReadResult ReadFile(const std::filesystem::path& path);
};

}  // namespace game
