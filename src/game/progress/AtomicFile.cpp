/*
 * Replace runs its steps in the order of the Step enum, asking the gate through proceed before
 * each one. Errors up to the rename leave through fail, which unlinks the temporary file, while a
 * stop by the gate keeps it. Both exits share fd, which is -1 while no descriptor is open.
 */
#include "game/progress/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace game {
namespace {

// Reads errno, so it must be called right after the failing call; Replace builds the message
// before fail closes or unlinks anything.
std::string Problem(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A result of zero counts as failure, so the loop cannot spin without progress.
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return true;
}

// Flushes a directory entry change (the rename) to disk.
bool SyncDirectory(const std::filesystem::path& directory) {
  // A bare file name has an empty parent path, meaning the working directory.
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  return temporary;
}

bool AtomicFile::Replace(const std::filesystem::path& target, std::span<const uint8_t> bytes, std::string& error,
                         const StepGate& gate) {
  const std::filesystem::path temporary = TemporaryPath(target);
  int fd = -1;
  // A stopped replacement leaves its files as a dead process would; only the descriptor goes.
  const auto proceed = [&](Step step) {
    if (!gate || gate(step)) return true;
    if (fd >= 0) ::close(fd);
    error = "interrupted";
    return false;
  };
  const auto fail = [&](std::string message) {
    error = std::move(message);
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  };

  if (!proceed(Step::CreateTemporary)) return false;
  fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(Problem("cannot create", temporary));

  // Seven bytes split into 3 and 4; the split lets the gate stop on a half-written file.
  const size_t half = bytes.size() / 2;
  if (!proceed(Step::WriteFirstHalf)) return false;
  if (!WriteAll(fd, bytes.first(half))) return fail(Problem("cannot write", temporary));
  if (!proceed(Step::WriteSecondHalf)) return false;
  if (!WriteAll(fd, bytes.subspan(half))) return fail(Problem("cannot write", temporary));

  if (!proceed(Step::FlushToDisk)) return false;
  // Must precede the rename; otherwise a power cut could leave the target's name on incomplete
  // data.
  if (::fsync(fd) != 0) return fail(Problem("cannot flush", temporary));

  if (!proceed(Step::Close)) return false;
  const int closed = ::close(fd);
  // Reset even when close failed, so fail does not close the descriptor again.
  fd = -1;
  if (closed != 0) return fail(Problem("cannot close", temporary));

  if (!proceed(Step::RenameOverTarget)) return false;
  if (std::rename(temporary.c_str(), target.c_str()) != 0) return fail(Problem("cannot rename over", target));

  if (!proceed(Step::SyncDirectory)) return false;
  // The new contents are already in place; a failed directory flush only weakens durability
  // against power loss, so it is not reported as a failed save.
  SyncDirectory(target.parent_path());
  return true;
}

}  // namespace game
