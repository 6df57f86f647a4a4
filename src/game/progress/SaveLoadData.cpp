/*
 * Saves the tree by encoding it fully in memory before the file is replaced, and loads it through
 * NrbfReader. A load ends in one of four ways: no file, a file that could not be read and is left
 * alone, a file without a tree that goes to KeepAside, or a tree. Failures are reported through
 * the log callback, if there is one.
 */
#include "game/progress/SaveLoadData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "engine/files/AtomicFile.h"
#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"

namespace game {
namespace {
constexpr int kMaxAsideNames = 1000;
}

SaveLoadData::SaveLoadData(std::filesystem::path directory, SaveLog log)
    : path_(std::move(directory) / fileName), log_(std::move(log)) {}

bool SaveLoadData::SaveData(const GameData& data) const {
  std::error_code ec;
  // A bare file name has no parent to create. A directory that already exists leaves ec clear.
  if (!path_.parent_path().empty()) std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) {
    Report(SaveLogLevel::Error, "Could not save " + path_.string() + ": cannot create its directory: " + ec.message());
    return false;
  }
  const std::vector<uint8_t> bytes = NrbfWriter::Write(data);
  std::string error;
  if (!engine::AtomicFile::Replace(path_, bytes, error)) {
    Report(SaveLogLevel::Error, "Could not save " + path_.string() + ": " + error);
    return false;
  }
  return true;
}

SaveLoadData::Loaded SaveLoadData::Read() const {
  if (!FileCheck()) {
    Report(SaveLogLevel::Error, "No File Found");
    return {};
  }
  NrbfReadResult result = NrbfReader::ReadFile(path_);
  if (result.readFailed) {
    Report(SaveLogLevel::Error, "Could not read save file " + path_.string() + " (" + result.error +
                                    "); it was left as it is and progress is kept in memory");
    // The flag lets a caller tell a file that may still be good from one that held no tree.
    return {nullptr, true};
  }
  // Comes before the return, so the rename is tried before the caller can save to the same path.
  if (!result.tree) KeepAside(result.error);
  return {std::move(result.tree), false};
}

bool SaveLoadData::FileCheck() const {
  std::error_code ec;
  return std::filesystem::exists(path_, ec);
}

void SaveLoadData::RemoveStaleTemporaries() const { engine::AtomicFile::RemoveStaleTemporaries(path_); }

void SaveLoadData::KeepAside(const std::string& reason) const {
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    std::filesystem::path aside = path_;
    aside += std::string(kUnreadableSuffix) + std::to_string(n);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as taken; rename could
    // otherwise replace it. With suffix 1 taken, 2 is tried next.
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
      Report(SaveLogLevel::Error, "Unreadable save file " + path_.string() + " (" + reason +
                                      ") could not be kept aside: " + std::strerror(errno));
      return;
    }
    Report(SaveLogLevel::Error, "Unreadable save file kept as " + aside.string() + " (" + reason + ")");
    return;
  }
  Report(SaveLogLevel::Error, "Unreadable save file " + path_.string() + " (" + reason +
                                  ") could not be kept aside: every aside name is taken");
}

void SaveLoadData::Report(SaveLogLevel level, std::string_view message) const {
  if (log_) log_(level, message);
}

}  // namespace game
