#include "engine/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace engine {
namespace {
constexpr int kCreateAttempts = 16;

// Reads errno, so it must run before any other call that could change it. Replace builds the
// message as the argument to fail, before fail closes or unlinks anything.
std::string Problem(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// One write may take fewer bytes than asked, so the span shrinks by what was taken until it is
// empty. An interrupted call is repeated; an empty span succeeds without a call.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return true;
}

// Flushes a directory entry change (the rename) to disk.
bool SyncDirectory(const std::filesystem::path& directory) {
  // A target given as a bare file name has an empty parent path, which means the working
  // directory.
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// A file others may read keeps that; anything else, or a file still to be made, is decided here.
mode_t ModeFor(const std::filesystem::path& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return 0644;
  // Either read bit, group or other, selects 0644; a file with neither, such as 0600, gives 0600.
  return (status.st_mode & (S_IRGRP | S_IROTH)) != 0 ? 0644 : 0600;
}

std::filesystem::path RandomTemporaryPath(const std::filesystem::path& target) {
  static std::mt19937_64 generator{std::random_device{}()};
  std::string digits;
  // Each draw gives 16 digits, so one pass covers the 12 needed and the rest is cut off.
  while (digits.size() < AtomicFile::kRandomDigits) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(generator()));
    digits += hex;
  }
  digits.resize(AtomicFile::kRandomDigits);
  std::filesystem::path temporary = target;
  // Appending to the whole path keeps the file in the target's directory, and so normally on the
  // same file system, which rename requires.
  temporary += std::string(AtomicFile::kTemporaryInfix) + digits;
  return temporary;
}

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  // The exact length check comes first, so the digit test below covers exactly the 12 characters
  // after the prefix. For the prefix "save.tmp-" (9 characters) only names of 21 characters pass.
  if (name.size() != prefix.size() + AtomicFile::kRandomDigits || !name.starts_with(prefix)) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

bool AtomicFile::Replace(const std::filesystem::path& target, std::span<const uint8_t> bytes, std::string& error,
                         const StepGate& gate) {
  std::filesystem::path temporary;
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
    if (!temporary.empty()) ::unlink(temporary.c_str());
    return false;
  };

  // Renaming over a directory, a device (/dev/full) or a pipe would replace the node itself, not
  // write to it: such a target is refused before anything is made.
  if (struct stat existing {}; ::lstat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
                               !S_ISLNK(existing.st_mode)) {
    error = "cannot replace " + target.string() + ": not a regular file";
    return false;
  }
  if (!proceed(Step::CreateTemporary)) return false;
  const mode_t mode = ModeFor(target);
  for (int attempt = 0; fd < 0 && attempt < kCreateAttempts; ++attempt) {
    temporary = RandomTemporaryPath(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const std::filesystem::path tried = temporary;
    temporary.clear();  // not ours to remove
    return fail(Problem("cannot create", tried));
  }
  // The mode given to open is narrowed by the umask; the target's own is kept as it was.
  if (::fchmod(fd, mode) != 0) return fail(Problem("cannot set the mode of", temporary));

  const size_t half = bytes.size() / 2;
  if (!proceed(Step::WriteFirstHalf)) return false;
  if (!WriteAll(fd, bytes.first(half))) return fail(Problem("cannot write", temporary));
  if (!proceed(Step::WriteSecondHalf)) return false;
  if (!WriteAll(fd, bytes.subspan(half))) return fail(Problem("cannot write", temporary));

  if (!proceed(Step::FlushToDisk)) return false;
  if (::fsync(fd) != 0) return fail(Problem("cannot flush", temporary));

  if (!proceed(Step::Close)) return false;
  const int closed = ::close(fd);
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

void AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + std::string(kTemporaryInfix);
  const std::filesystem::path directory = target.parent_path().empty() ? "." : target.parent_path();
  // A directory that cannot be opened or read ends the loop quietly. Removal errors go to a
  // separate code, so one stubborn file does not stop the scan.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTemporaryName(it->path().filename().string(), prefix)) continue;
    std::error_code statusError;
    // The status is that of the entry itself, so a symbolic link is skipped even when it points to
    // a regular file.
    if (it->symlink_status(statusError).type() == std::filesystem::file_type::regular) {
      std::filesystem::remove(it->path(), statusError);
    }
  }
}

}  // namespace engine
