#pragma once
// Replaces a file's contents so that an interruption at any point leaves either the old
// contents or the new ones under the file's name, never a torn or missing file: the bytes go to
// a temporary file beside the target, are flushed to disk, and the temporary file is renamed
// over the target; the directory is flushed last so the rename itself survives a power cut.
//
// The temporary file is created under a fresh name, exclusively and without following links
// (O_CREAT | O_EXCL | O_NOFOLLOW), so nothing already at a name beside the target, a link
// planted there included, is written through or replaced. It gets the target's mode, 0600 or
// 0644 (0644 for a new file). POSIX only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace engine {

class AtomicFile {
 public:
  enum class Step { CreateTemporary, WriteFirstHalf, WriteSecondHalf, FlushToDisk, Close, RenameOverTarget, SyncDirectory };

  // Asked before each step; returning false stops the replacement right there, leaving
  // everything as it is, as if the process had died. For tests of interruption only.
  using StepGate = std::function<bool(Step)>;

  // Temporary files are named the target's name, kTemporaryInfix and kRandomDigits lowercase
  // hexadecimal digits.
  static constexpr std::string_view kTemporaryInfix = ".tmp-";
  static constexpr size_t kRandomDigits = 12;

  // A target that exists and is neither a regular file nor a link (a directory, a device, a
  // pipe) is refused.
  // Returns true once the new contents are in place. On failure `error` says what failed, the
  // target is untouched and the temporary file removed.
  static bool Replace(const std::filesystem::path& target, std::span<const uint8_t> bytes, std::string& error,
                      const StepGate& gate = {});

  // Deletes the temporary files that replacements of `target` cut short left behind: regular
  // files with names of that form, nothing else. For the start of a run, before any replacement.
  static void RemoveStaleTemporaries(const std::filesystem::path& target);
};

}  // namespace engine
