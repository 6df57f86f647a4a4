#pragma once
// Replaces a file's contents so that an interruption at any point leaves either the old
// contents or the new ones under the file's name, never a torn or missing file: the bytes go to
// a temporary file beside the target, are flushed to disk, and the temporary file is renamed
// over the target; the directory is flushed last so the rename itself survives a power cut.
// POSIX only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace game {

class AtomicFile {
 public:
  enum class Step { CreateTemporary, WriteFirstHalf, WriteSecondHalf, FlushToDisk, Close, RenameOverTarget, SyncDirectory };

  // Asked before each step; returning false stops the replacement right there, leaving
  // everything as it is, as if the process had died. For tests of interruption only.
  using StepGate = std::function<bool(Step)>;

  // The temporary file's name: the target's with ".tmp" appended. A leftover from an
  // interrupted replacement is overwritten by the next one.
  static std::filesystem::path TemporaryPath(const std::filesystem::path& target);

  // Returns true once the new contents are in place. On failure `error` says what failed, the
  // target is untouched and the temporary file removed.
  static bool Replace(const std::filesystem::path& target, std::span<const uint8_t> bytes, std::string& error,
                      const StepGate& gate = {});
};

}  // namespace game
