// What only the on-disk store has to get right: surviving a killed process, refusing damaged
// files without touching them, and errors that name the file.

#include "engine/prefs/SqlitePreferenceStore.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

// A store of a few pages, closed so that everything is in the main file.
void MakeStoreWithManyKeys(const fs::path& file) {
  SqlitePreferenceStore store(file);
  for (int i = 0; i < 300; ++i) store.SetInt(KeyFor(i) + std::string(40, 'x'), i);
}

struct BadFile {
  const char* name;
  void (*make)(const fs::path& file);
};

TEST(SqlitePreferenceStore, RefusesABadFileAndLeavesItAsItWas) {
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
    try {
      SqlitePreferenceStore store(file);
      ADD_FAILURE() << "opened without an error";
    } catch (const PreferenceStore::Error& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(wrtest::ReadBytes(file) == before) << "the file was changed";
  }
}

TEST(SqlitePreferenceStore, AValueThatIsNotAnIntIsAnErrorNamingTheKey) {
  wrtest::ScratchDirectory scratch;
  const fs::path file = scratch / "prefs.sqlite";
  SqlitePreferenceStore(file).SetInt("Activity", 2);
  Execute(file, "INSERT INTO prefs (key, value) VALUES ('huge', 9999999999);");

  SqlitePreferenceStore store(file);
  EXPECT_EQ(store.GetInt("Activity"), 2);
  EXPECT_TRUE(store.HasKey("huge"));
  try {
    store.GetInt("huge");
    ADD_FAILURE() << "no error";
  } catch (const PreferenceStore::Error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("\"huge\""), std::string::npos) << message;
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  }
}

TEST(SqlitePreferenceStore, OpenErrorsNameTheFile) {
  wrtest::ScratchDirectory scratch;
  fs::create_directory(scratch / "a directory");
  for (const fs::path& file : {scratch / "missing/prefs.sqlite", scratch / "a directory"}) {
    try {
      SqlitePreferenceStore store(file);
      ADD_FAILURE() << "opened " << file;
    } catch (const PreferenceStore::Error& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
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
