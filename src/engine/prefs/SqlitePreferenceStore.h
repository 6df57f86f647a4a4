#pragma once
// The preference store on disk: one SQLite database, by default "prefs.sqlite" in the
// persistent-data directory.
//
// Durability: every SetInt, DeleteKey and DeleteAll is its own committed transaction. The
// database runs in write-ahead-log mode with synchronous=NORMAL: a commit is in the log (handed
// to the operating system, not fsynced) before the call returns, so a killed or crashed process
// loses nothing that was written, and a write costs no flush inside the frame. Only a power cut
// or an operating-system crash can lose the last writes; it never corrupts the database (the log
// is fsynced at each checkpoint). WAL also lets the `prefs` command read while the game writes.
//
// Opening checks the file first and changes nothing in a file that is not a readable preference
// database: the constructor throws Error naming the file, and the file stays as it was for the
// player (or a tool) to recover.

#include <filesystem>
#include <memory>

#include "engine/files/DataDirectory.h"
#include "engine/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite";

  // Opens or creates kFileName in `directory`. Throws Error.
  explicit SqlitePreferenceStore(const DataDirectory& directory);
  // Opens or creates the database at `file`; its directory must exist. Throws Error.
  explicit SqlitePreferenceStore(const std::filesystem::path& file);
  ~SqlitePreferenceStore() override;

  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  // Throws Error when the stored value is not a 32-bit integer (a file edited by hand).
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() const override;

  // Absolute.
  const std::filesystem::path& File() const { return file_; }

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  void Open();
  void CheckReadable();
  bool HasTable();
  void Configure();
  void PrepareStatements();
  Statement Prepare(const char* sql);
  [[noreturn]] void Fail(const std::string& what) const;

  std::filesystem::path file_;
  std::unique_ptr<sqlite3, DatabaseCloser> db_;
  // Declared after db_ so they are finalized before the database closes.
  Statement get_;
  Statement set_;
  Statement delete_;
  Statement deleteAll_;
  Statement keys_;
};

}  // namespace engine
