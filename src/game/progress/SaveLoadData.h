#pragma once
// The save file: the game-data tree in "Tallowick.Data" in the persistent-data directory.
//
// Saving never leaves a torn file (see AtomicFile). A file that was read and holds no game data is
// renamed aside, never deleted, so the default tree written after it cannot destroy the player's
// data; the log names where it went. A file that cannot be read at all (permissions, a directory
// in its place) says nothing about its contents: it is left where it is.

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "game/progress/GameData.h"

namespace game {

enum class SaveLogLevel { Info, Warning, Error };
// Where the save file's messages go. May be empty (messages are dropped).
using SaveLog = std::function<void(SaveLogLevel level, std::string_view message)>;

class SaveLoadData {
 public:
  static constexpr std::string_view fileName = "Tallowick.Data";
  // An unreadable file becomes "Tallowick.Data.unreadable-N", N the first free number from 1.
  static constexpr std::string_view kUnreadableSuffix = ".unreadable-";

  // `directory` is the persistent-data directory; it is created on the first save if missing.
  explicit SaveLoadData(std::filesystem::path directory, SaveLog log = {});

  const std::filesystem::path& FilePath() const { return path_; }

  // Writes the whole tree. Returns false (and logs why) if it could not; the previous file is
  // then unchanged.
  bool SaveData(const GameData& data) const;

  struct Loaded {
    std::unique_ptr<GameData> tree;
    bool readFailed = false;  // the file is there but could not be read; it was left alone
  };

  // The tree in the file, or nothing: without a file it logs the error "No File Found"; with a
  // file that holds no game data it keeps the file aside and logs an error naming the reason;
  // with a file it cannot read it logs an error naming the reason and touches nothing.
  Loaded Read() const;
  std::unique_ptr<GameData> LoadData() const { return Read().tree; }

  // Whether the file exists.
  bool FileCheck() const;

  // Deletes what saves cut short left beside the file (see engine::AtomicFile). For the start of
  // a run.
  void RemoveStaleTemporaries() const;

 private:
  void KeepAside(const std::string& reason) const;
  void Report(SaveLogLevel level, std::string_view message) const;

  std::filesystem::path path_;
  SaveLog log_;
};

}  // namespace game
