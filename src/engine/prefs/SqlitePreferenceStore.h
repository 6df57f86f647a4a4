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
// Reads come from memory after the first: each key is read from the database once (an absent key
// too), and a write updates that copy only once its transaction has committed, so memory never
// holds what the file does not. The game reads some keys every frame; a database read costs
// microseconds. So this store does not see a change another process makes to the file while it
// is open (the `prefs` command's `set` while the game runs): the next open reads it.
//
// Opening never throws, so a bad store cannot keep the game from starting; each case below is
// one warning naming the file:
// - a file that is damaged or is not a preference database is set aside unchanged, renamed to
//   "prefs.sqlite.damaged-<UTC time>" (its -wal and -shm files alongside), and a fresh store
//   starts in its place;
// - a store that cannot be opened for writing (a read-only file or directory, a missing
//   directory) is read as it is where possible and kept in memory: nothing this run writes is
//   kept (see PreferenceStore).

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/files/DataDirectory.h"
#include "engine/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite";

  static constexpr std::string_view kDamagedSuffix = ".damaged-";

  // Opens or creates kFileName in `directory`; warnings go to `warn`.
  explicit SqlitePreferenceStore(const DataDirectory& directory, WarningSink warn = {});
  // Opens or creates the database at `file`; warnings go to `warn`.
  explicit SqlitePreferenceStore(const std::filesystem::path& file, WarningSink warn = {});
  ~SqlitePreferenceStore() override;

  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  // Absolute.
  const std::filesystem::path& File() const { return file_; }

 protected:
  std::optional<int64_t> Load(std::string_view key) const override;
  void Store(std::string_view key, int value) override;
  void Erase(std::string_view key) override;
  void EraseAll() override;
  std::vector<std::string> LoadKeys() const override;

 private:
  // Thrown while opening when the file is not a readable preference database.
  class Damaged : public Error {
   public:
    using Error::Error;
  };

  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  void OpenForWriting();
  void SetAside(const Damaged& damage);
  void ReadIntoMemory(const Error& why);
  void Close();
  void Open(int flags);
  // Read-only, taking the file as unchanging: no lock, no -shm or -wal of its own.
  void OpenImmutable();
  void OpenPath(const char* name, int flags);
  void CheckReadable();
  bool HasTable();
  void Configure();
  void PrepareStatements();
  Statement Prepare(const char* sql);
  [[noreturn]] void Fail(const std::string& what) const;

  // What the database holds, for the keys read or written since opening; nothing: absent.
  using Known = std::map<std::string, std::optional<int64_t>, std::less<>>;

  std::filesystem::path file_;
  mutable Known known_;
  // After EraseAll: a key missing from known_ is absent, with no need to ask the database.
  bool knowsEveryKey_ = false;
  std::unique_ptr<sqlite3, DatabaseCloser> db_;
  // Declared after db_ so they are finalized before the database closes.
  Statement get_;
  Statement set_;
  Statement delete_;
  Statement deleteAll_;
  Statement keys_;
};

}  // namespace engine
