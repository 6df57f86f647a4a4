// What only the on-disk store has to get right: surviving a killed process, setting damaged
// files aside untouched, playing on when the file cannot be written, and warnings that name the
// file.

#include "engine/prefs/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "ScratchDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string KeyFor(int i) { return "key " + std::to_string(i); }

// Runs in the forked child: writes keys, reporting each one through the pipe as soon as SetInt
// has returned, then dies by SIGKILL (its own, or the parent's) without closing anything.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int reportFd, int count) {
  try {
    SqlitePreferenceStore store(file);
    for (int i = 0; i < count; ++i) {
      store.SetInt(KeyFor(i), i * 7);
      store.SetInt("last", i);
      if (write(reportFd, &i, sizeof i) != sizeof i) _exit(3);
    }
  } catch (...) {
    _exit(2);
  }
  raise(SIGKILL);
  _exit(4);
}

enum class Killer { Parent, Child };

TEST(SqlitePreferenceStore, KeepsEveryWriteAcrossAKilledProcess) {
  for (Killer killer : {Killer::Child, Killer::Parent}) {
    SCOPED_TRACE(killer == Killer::Child ? "child kills itself" : "parent kills the child");
    wrtest::ScratchDirectory scratch;
    const fs::path file = scratch / "prefs.sqlite";
    // The parent stops the child after 40 reports, long before it would finish on its own.
    const int count = killer == Killer::Child ? 25 : 1'000'000;
    const int killAfter = 40;

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(file, fds[1], count);
    }
    close(fds[1]);

    int reported = -1;
    int received = 0;
    for (int i; read(fds[0], &i, sizeof i) == sizeof i;) {
      ASSERT_EQ(i, reported + 1);
      reported = i;
      if (killer == Killer::Parent && ++received == killAfter) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    if (killer == Killer::Child) {
      ASSERT_EQ(reported, count - 1);
    }
    ASSERT_GE(reported, killer == Killer::Parent ? killAfter - 1 : 0);

    SqlitePreferenceStore reopened(file);
    for (int i = 0; i <= reported; ++i) EXPECT_EQ(reopened.GetInt(KeyFor(i), -1), i * 7) << i;
    // The write the kill interrupted, if any, is either whole or absent.
    EXPECT_GE(reopened.GetInt("last"), reported);
    EXPECT_LE(reopened.GetInt("last"), reported + 1);
  }
}

void Execute(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
  sqlite3_free(message);
  sqlite3_close(db);
}

// The value in the file for `key`, read through a connection of its own.
std::optional<int64_t> InTheFile(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &query, nullptr), SQLITE_OK);
  sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
  std::optional<int64_t> value;
  if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int64(query, 0);
  sqlite3_finalize(query);
  sqlite3_close(db);
  return value;
}

// Reads come from memory after the first, and memory follows every write, delete and delete-all
// of this store, each of which is in the file by the time it returns. A change another process
// makes meanwhile is seen by the next open.
TEST(SqlitePreferenceStore, ReadsComeFromMemoryAndEveryWriteIsInTheFileWhenItReturns) {
  wrtest::ScratchDirectory scratch;
  const fs::path file = scratch / "prefs.sqlite";
  SqlitePreferenceStore store(file);
  EXPECT_TRUE(store.SetInt("Activity", 3));
  EXPECT_EQ(InTheFile(file, "Activity"), 3);
  EXPECT_EQ(store.GetInt("Activity"), 3);
  EXPECT_EQ(store.GetInt("PlayerCharacter", -1), -1);

  Execute(file, "INSERT INTO prefs (key, value) VALUES ('PlayerCharacter', 2);"
                "UPDATE prefs SET value = 9 WHERE key = 'Activity';");
  EXPECT_EQ(store.GetInt("Activity"), 3);
  EXPECT_FALSE(store.HasKey("PlayerCharacter"));
  EXPECT_EQ(SqlitePreferenceStore(file).GetInt("PlayerCharacter"), 2);

  EXPECT_TRUE(store.SetInt("PlayerCharacter", 1));
  EXPECT_EQ(InTheFile(file, "PlayerCharacter"), 1);
  EXPECT_TRUE(store.DeleteKey("Activity"));
  EXPECT_EQ(InTheFile(file, "Activity"), std::nullopt);
  EXPECT_FALSE(store.HasKey("Activity"));
  EXPECT_EQ(store.GetInt("PlayerCharacter"), 1);

  EXPECT_TRUE(store.DeleteAll());
  EXPECT_EQ(InTheFile(file, "PlayerCharacter"), std::nullopt);
  EXPECT_EQ(store.GetInt("PlayerCharacter", -1), -1);
  EXPECT_EQ(store.GetInt("NeverRead", -1), -1);
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_TRUE(store.SetInt("Activity", 5));
  EXPECT_EQ(store.GetInt("Activity"), 5);
  EXPECT_FALSE(store.InMemoryOnly());
  EXPECT_EQ(SqlitePreferenceStore(file).Keys(), std::vector<std::string>{"Activity"});
}

// A store of a few pages, closed so that everything is in the main file.
void MakeStoreWithManyKeys(const fs::path& file) {
  SqlitePreferenceStore store(file);
  for (int i = 0; i < 300; ++i) store.SetInt(KeyFor(i) + std::string(40, 'x'), i);
}

struct BadFile {
  const char* name;
  void (*make)(const fs::path& file);
};

// The names beside `file` that start with its name and `suffix`.
std::vector<fs::path> Siblings(const fs::path& file, std::string_view suffix) {
  std::vector<fs::path> found;
  const std::string prefix = file.filename().string() + std::string(suffix);
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(SqlitePreferenceStore, SetsADamagedFileAsideUnchangedAndStartsAfresh) {
  const BadFile cases[] = {
      {"text, not a database",
       [](const fs::path& f) { wrtest::WriteBytes(f, std::string(5000, 'z') + "\n"); }},
      {"a damaged page",
       [](const fs::path& f) {
         MakeStoreWithManyKeys(f);
         std::string bytes = wrtest::ReadBytes(f);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xa5);
         wrtest::WriteBytes(f, bytes);
       }},
      {"a truncated database",
       [](const fs::path& f) {
         MakeStoreWithManyKeys(f);
         fs::resize_file(f, 4096 + 1000);
       }},
      {"a database with another prefs table",
       [](const fs::path& f) { Execute(f, "CREATE TABLE prefs (name TEXT, amount REAL);"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wrtest::ScratchDirectory scratch;
    const fs::path file = scratch / "prefs.sqlite";
    c.make(file);
    const std::string before = wrtest::ReadBytes(file);
    std::vector<std::string> warnings;
    {
      SqlitePreferenceStore store(file, [&](std::string_view w) { warnings.emplace_back(w); });
      EXPECT_FALSE(store.InMemoryOnly());
      EXPECT_TRUE(store.Keys().empty());
      EXPECT_TRUE(store.SetInt("Activity", 3));
    }
    const std::vector<fs::path> aside = Siblings(file, SqlitePreferenceStore::kDamagedSuffix);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(wrtest::ReadBytes(aside[0]) == before) << "the damaged file was changed";
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];
    EXPECT_EQ(SqlitePreferenceStore(file).GetInt("Activity"), 3) << "the fresh store keeps what is written";
  }
}

// A second damaged store the same second gets a name of its own: nothing set aside is replaced.
TEST(SqlitePreferenceStore, SetsAsideUnderAFreeName) {
  wrtest::ScratchDirectory scratch;
  const fs::path file = scratch / "prefs.sqlite";
  for (const char* text : {"first", "second"}) {
    wrtest::WriteBytes(file, std::string(5000, text[0]));
    SqlitePreferenceStore store(file);
  }
  const std::vector<fs::path> aside = Siblings(file, SqlitePreferenceStore::kDamagedSuffix);
  ASSERT_EQ(aside.size(), 2u);
  std::set<std::string> contents;
  for (const fs::path& p : aside) contents.insert(wrtest::ReadBytes(p).substr(0, 1));
  EXPECT_EQ(contents, (std::set<std::string>{"f", "s"}));
}

TEST(SqlitePreferenceStore, AValueOutsideThirtyTwoBitsReadsAsTheDefaultWithOneWarning) {
  wrtest::ScratchDirectory scratch;
  const fs::path file = scratch / "prefs.sqlite";
  SqlitePreferenceStore(file).SetInt("Activity", 2);
  Execute(file, "INSERT INTO prefs (key, value) VALUES ('huge', 9999999999);");

  std::vector<std::string> warnings;
  SqlitePreferenceStore store(file, [&](std::string_view w) { warnings.emplace_back(w); });
  EXPECT_EQ(store.GetInt("huge", 4), 4);
  EXPECT_EQ(store.GetInt("huge", 4), 4);
  EXPECT_EQ(store.GetInt("Activity"), 2);
  EXPECT_TRUE(store.HasKey("huge"));
  EXPECT_EQ(store.StoredValue("huge"), 9999999999);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"huge\""), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("9999999999"), std::string::npos) << warnings[0];
  EXPECT_FALSE(store.InMemoryOnly()) << "one bad row is no reason to stop writing";
}

// Root writes through permission bits, so a path is made read-only for everyone by the
// filesystem's immutable flag (chattr +i); other users get the permission bits taken away.
// Returns false where neither holds (a filesystem without the flag).
bool SetReadOnly(const fs::path& path, bool readOnly) {
  if (geteuid() != 0) {
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    std::error_code ec;
    fs::permissions(path, write, readOnly ? fs::perm_options::remove : fs::perm_options::add, ec);
    return !ec;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return done;
}

// A store written as the game leaves it: WAL mode, the log checkpointed away on close.
fs::path StoreWithActivity(const fs::path& scratch, int activity) {
  const fs::path f = scratch / "prefs.sqlite";
  SqlitePreferenceStore(f).SetInt("Activity", activity);
  return f;
}

// Nothing the store could be opened on keeps the game from starting: it plays on in memory,
// from what the file still holds, says once that progress will not be kept, says when nothing
// could be read, and leaves no files of its own beside a store it may only read.
TEST(SqlitePreferenceStore, AStoreThatCannotBeWrittenPlaysOnInMemory) {
  struct Case {
    const char* name;
    fs::path (*make)(const fs::path& scratch);  // the store's file
    int activity;                               // as read back
    bool nothingRead;                           // the warning says nothing could be read
    const char* readOnly;                       // made read-only after make: "", "file", "directory"
  };
  const std::vector<Case> cases = {
      {"a missing directory", [](const fs::path& s) { return s / "missing/prefs.sqlite"; }, 0, false, ""},
      {"a directory in the file's place",
       [](const fs::path& s) {
         fs::create_directory(s / "prefs.sqlite");
         return s / "prefs.sqlite";
       },
       0, true, ""},
      {"a read-only file in a writable directory",
       [](const fs::path& s) { return StoreWithActivity(s, 4); }, 4, false, "file"},
      {"a store in a read-only directory", [](const fs::path& s) { return StoreWithActivity(s, 6); }, 6,
       false, "directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wrtest::ScratchDirectory scratch;
    const fs::path file = c.make(scratch.Path());
    const std::string lock = c.readOnly;
    const fs::path locked = lock == "file" ? file : scratch.Path();
    if (!lock.empty() && !SetReadOnly(locked, true)) {
      ADD_FAILURE() << "cannot make " << locked << " read-only here";
      continue;
    }
    std::vector<std::string> warnings;
    {
      SqlitePreferenceStore store(file, [&](std::string_view w) { warnings.emplace_back(w); });
      EXPECT_TRUE(store.InMemoryOnly());
      EXPECT_EQ(store.GetInt("Activity"), c.activity);
      EXPECT_FALSE(store.SetInt("Activity", 7));
      EXPECT_EQ(store.GetInt("Activity"), 7);
    }
    if (!lock.empty()) SetReadOnly(locked, false);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(scratch.Path())) files.push_back(entry.path().filename());
    if (c.activity != 0) {
      EXPECT_EQ(files, std::vector<std::string>{"prefs.sqlite"});
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("not be kept"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("nothing could be read") != std::string::npos, c.nothingRead) << warnings[0];
  }
}

TEST(SqlitePreferenceStore, LivesInTheDataDirectory) {
  wrtest::ScratchDirectory scratch;
  SqlitePreferenceStore store{DataDirectory(scratch.Path())};
  store.SetInt("Activity", 1);
  EXPECT_EQ(store.File(), scratch / "prefs.sqlite");
  EXPECT_TRUE(fs::is_regular_file(scratch / "prefs.sqlite"));
}

}  // namespace
}  // namespace engine
