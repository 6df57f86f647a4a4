/*
 * Checks how the data directory is chosen, created and reported when unusable. Locate is given its
 * inputs as arguments, so the order of choice is tested as a table without touching the
 * environment or the disk. The constructor tests work on real paths in a scratch directory, and
 * the last test joins both halves through Resolve, which reads the process environment.
 */
#include "engine/files/DataDirectory.h"

#include <gtest/gtest.h>

#include "ScratchDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct LocateCase {
  const char* name;
  // No value means no override was given; an empty path is a different case and an error.
  std::optional<fs::path> override;
  // Null stands for an unset variable and "" for one set to nothing; both fall through to home.
  const char* xdg;
  const char* home;
  fs::path expected;
};

TEST(DataDirectory, LocatesOverrideThenXdgThenHome) {
  const LocateCase cases[] = {
      {"override wins", fs::path("/srv/wr"), "/xdg", "/home/u", "/srv/wr"},
      {"relative override from cwd", fs::path("rel/dir"), "/xdg", "/home/u",
       fs::current_path() / "rel/dir"},
      {"xdg", std::nullopt, "/xdg", "/home/u", "/xdg/wardrounds"},
      {"empty xdg falls back to home", std::nullopt, "", "/home/u",
       "/home/u/.local/share/wardrounds"},
      {"relative xdg is ignored", std::nullopt, "xdg", "/home/u",
       "/home/u/.local/share/wardrounds"},
      {"no xdg", std::nullopt, nullptr, "/home/u", "/home/u/.local/share/wardrounds"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataDirectory::Locate(c.override, c.xdg, c.home), c.expected) << c.name;
  }
}

TEST(DataDirectory, LocateFailsWithAdviceWhenNothingIsUsable) {
  EXPECT_THROW(DataDirectory::Locate(std::nullopt, nullptr, nullptr), DataDirectory::Error);
  EXPECT_THROW(DataDirectory::Locate(std::nullopt, "relative", ""), DataDirectory::Error);
  // An empty override throws even though both fallbacks are usable, so it is not treated as
  // absent.
  EXPECT_THROW(DataDirectory::Locate(fs::path(), "/xdg", "/home/u"), DataDirectory::Error);
  try {
    DataDirectory::Locate(std::nullopt, nullptr, nullptr);
  } catch (const DataDirectory::Error& e) {
    EXPECT_NE(std::string(e.what()).find("--data-dir"), std::string::npos) << e.what();
  }
}

TEST(DataDirectory, CreatesMissingDirectories) {
  wrtest::ScratchDirectory scratch;
  const DataDirectory dir(scratch / "a/b/wardrounds");
  EXPECT_TRUE(fs::is_directory(dir.Path()));
  EXPECT_EQ(dir.File("prefs.sqlite"), dir.Path() / "prefs.sqlite");
  EXPECT_NO_THROW(DataDirectory{dir.Path()});  // existing is fine
}

TEST(DataDirectory, ReportsAPathThatCannotBeADirectory) {
  wrtest::ScratchDirectory scratch;
  wrtest::WriteBytes(scratch / "file", "x");
  // One path is a file itself, the other has a file as its parent. Both must raise an error that
  // names the path.
  for (const fs::path& bad : {scratch / "file", scratch / "file/sub"}) {
    try {
      DataDirectory dir(bad);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const DataDirectory::Error& e) {
      EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
    }
  }
  // The failed attempts must leave the existing file as it was.
  EXPECT_EQ(wrtest::ReadBytes(scratch / "file"), "x");
}

TEST(DataDirectory, ResolveReadsTheEnvironment) {
  wrtest::ScratchDirectory scratch;
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
  // the pointer serves just to tell set from unset.
  const std::string restore = savedXdg != nullptr ? savedXdg : "";
  setenv("XDG_DATA_HOME", scratch.Path().c_str(), 1);
  const DataDirectory dir = DataDirectory::Resolve();
  // The variable is put back before the expectations, and unset rather than emptied if it was
  // absent, so other tests in the process see the same environment.
  if (savedXdg != nullptr) {
    setenv("XDG_DATA_HOME", restore.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(dir.Path(), scratch / "wardrounds");
  EXPECT_TRUE(fs::is_directory(dir.Path()));
}

}  // namespace
}  // namespace engine
