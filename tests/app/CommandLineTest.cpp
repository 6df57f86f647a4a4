// The command line end to end: each row runs app::RunCommandLine in a process of its own, as the
// executable would, and checks the exit code and what was printed.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/runtime/World.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// What one child run left behind. The code stays -1 unless the child exited normally; WEXITSTATUS
// gives 0 to 255, so a failed fork or a child killed by a signal can never pass for a real exit
// code.
struct Outcome {
  int code = -1;
  std::string out;  // stdout and stderr together, in order
};

// A file that cannot be opened reads as an empty string, so a run without output and one without
// an output file look alike here. Binary mode keeps the bytes as the command wrote them.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Forks so that whatever process-wide state a command leaves behind ends with its child and cannot
// colour the next one. The child sends its output to `outputFile`, runs the command and exits with
// its code; the parent waits, then reads the file back.
Outcome RunCommandLine(const std::vector<std::string>& args, const fs::path& outputFile) {
  // The child inherits a copy of the unwritten stdio buffers. Without this flush it would write
  // the test program's own pending text into the captured output.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int fd = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Both descriptors share one open file and so one write position, which makes stdout and
    // stderr follow each other instead of overwriting. 90 marks a failed redirection, apart from
    // the 0 and 1 these tests expect.
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(90);
    std::vector<const char*> argv{"wardrounds"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    const int code = app::RunCommandLine(static_cast<int>(argv.size()), argv.data());
    // _exit does not flush stdio, and output to a file is buffered, so without this line the last
    // text would be lost. _exit is used because a plain exit would also run the exit handlers
    // inherited from the test program.
    std::fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  Outcome run;
  // Waiting comes before the read below, so the file holds everything the child wrote.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.code = WEXITSTATUS(status);
  run.out = ReadAll(outputFile);
  return run;
}

// Works on the database file directly, past the preference commands, so a test can plant a row
// that `prefs set` would refuse. An ASSERT failing here ends this helper alone; the calling test
// goes on.
void Execute(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// googletest builds a new fixture for each test, so tests share no directories, while the commands
// inside one test share data_ and can see what an earlier one stored.
class CommandLineTest : public ::testing::Test {
 protected:
  // An argument that is exactly "DATA" becomes the data directory's path, which the case tables
  // cannot know when they are written. The arguments are taken by value, so a table row keeps its
  // placeholder.
  Outcome Command(std::vector<std::string> args) {
    for (std::string& arg : args) {
      if (arg == "DATA") arg = data_.Path().string();
    }
    // Each command truncates the same output file; earlier outcomes survive because their text was
    // already read into a string.
    return RunCommandLine(args, output_.Path() / "output");
  }
  TempDir data_;
  // Kept apart from data_, which some tests wipe between cases and others inspect for files a
  // command should not have made.
  TempDir output_;
};

// Values that cannot be meant are refused before anything runs, with the allowed values said
// plainly; none falls back to a default in silence.
TEST_F(CommandLineTest, BadOptionValuesAreRefusedNamingWhatIsAllowed) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // The rows sit just past the edges of what is allowed: 4294967296 is one more than the largest
  // unsigned 32-bit value, and 99999999999 is above 2147483647. "nan" and "inf" are valid
  // spellings to C++ number parsing, and "1x" begins with a digit, so each needs a refusal of its
  // own.
  const Case cases[] = {
      {{"play", "--seconds", "nan", "--data-dir", "DATA"}, "--seconds: expected a number of seconds, 0 or more"},
      {{"play", "--seconds", "inf", "--data-dir", "DATA"}, "got 'inf'"},
      {{"play", "--seconds", "-1", "--data-dir", "DATA"}, "0 or more"},
      {{"play", "--seconds", "abc", "--data-dir", "DATA"}, "got 'abc'"},
      {{"play", "--seconds", "1x", "--data-dir", "DATA"}, "got '1x'"},
      {{"play", "--seed", "-1", "--data-dir", "DATA"}, "--seed: expected a whole number from 0 to 4294967295"},
      {{"play", "--seed", "4294967296", "--data-dir", "DATA"}, "from 0 to 4294967295"},
      {{"play", "--data-dir", ""}, "--data-dir: expected a directory, got an empty value"},
      {{"play", "--skip-cutscenes", "--data-dir", "DATA"}, "--skip-cutscenes requires --autopilot"},
      {{"prefs", "--data-dir", "", "list"}, "--data-dir: expected a directory, got an empty value"},
      {{"prefs", "--data-dir", "DATA", "set", "a", "99999999999"}, "expected a whole number from -2147483648 to 2147483647"},
      {{"prefs", "--data-dir", "DATA", "set", "a", "x"}, "got 'x'"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += " '" + arg + "'";
    SCOPED_TRACE(line);
    const Outcome run = Command(c.args);
    // A child that crashed also has a non-zero code (-1), so it is the message checked next that
    // proves a refusal.
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    // The largest double is about 1.797693e308. Printed in full as the upper end of a range it
    // would start with these digits and run to 309 of them.
    EXPECT_EQ(run.out.find("1797693"), std::string::npos) << "no limit in 300 digits: " << run.out;
    EXPECT_EQ(run.out.find("Playing headless"), std::string::npos) << "nothing ran: " << run.out;
  }
  // Two of the rows are `prefs set` commands, so a refused value must be turned away before the
  // store is created.
  EXPECT_FALSE(fs::exists(data_.Path() / "prefs.sqlite"));
}

// No state of the data directory keeps the game from its first frame: each is one warning and
// the run goes on.
TEST_F(CommandLineTest, PlayStartsWhateverStateTheDataDirectoryIsIn) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& data);
    std::string warns;
  };
  const Case cases[] = {
      {"a damaged preference store",
       [](const fs::path& d) { std::ofstream(d / "prefs.sqlite") << std::string(5000, 'z'); }, "and a fresh store started"},
      {"a directory in the preference store's place", [](const fs::path& d) { fs::create_directories(d / "prefs.sqlite"); },
       "changes will not be kept"},
      {"a garbage device id", [](const fs::path& d) { std::ofstream(d / "device-id") << "garbage"; },
       "it was replaced with a new id"},
      {"a directory in the save file's place", [](const fs::path& d) { fs::create_directories(d / "Tallowick.Data"); },
       "Could not read save file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so that only this case's damage can cause the warning. The folder is
    // made again because `make` writes straight into it.
    fs::remove_all(data_.Path());
    fs::create_directories(data_.Path());
    c.make(data_.Path());
    const Outcome run = Command({"play", "--scene", "Gameplay", "--seconds", "1", "--data-dir", "DATA"});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find(c.warns), std::string::npos) << run.out;
    // One second at 60 frames a second is 60 frames, so the count shows that the run reached its
    // end after the warning.
    EXPECT_NE(run.out.find("Stopped after 60 frames"), std::string::npos) << run.out;
  }
}

// `play --offline`: the device reports no connection, so the menu's no-connection message shows
// and Skip on the pause panel does nothing; online, Skip unlocks a level and reloads the gameplay
// scene with the HUD's read-out. (Runs that send nothing: the splash only with --offline, and the
// gameplay scene has no analytics sender.)
TEST_F(CommandLineTest, OfflineTheNoConnectionPathsArePlayed) {
  const fs::path skip = output_.Path() / "skip.yaml";
  // Both clicks come at second 2 and the pause button is listed first, since Skip sits on the
  // panel it opens. The temporary stream closes at the end of the statement, so the script is on
  // disk before a run reads it.
  std::ofstream(skip) << "- {at: 2, click: HUD/Controls/PauseButton}\n- {at: 2, click: HUD/Pause/Skip}\n";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> says, never;
  };
  // The last two rows play the same clicks and differ in --offline alone, so the connection
  // accounts for the difference in what they print. The first runs 9 seconds because the splash
  // gives way to the menu shortly after 8.
  const Case cases[] = {
      {{"play", "--headless", "--offline", "--seconds", "9", "--data-dir", "DATA"},
       {"from scene 'Splash', seed 5489, offline\n", "Scene loaded: Main Menu", "Dialog opened: \"No Internet!\""},
       {}},
      {{"play", "--headless", "--offline", "--scene", "Gameplay", "--seconds", "4", "--input", skip.string(), "--data-dir", "DATA"},
       {"Reception: greet the patient"},
       {"Preference \"UnLocked_Activity\"", "Loading GamePlay", "Ad requested: rewarded video"}},
      {{"play", "--headless", "--scene", "Gameplay", "--seconds", "4", "--input", skip.string(), "--data-dir", "DATA"},
       {"Preference \"UnLocked_Activity\" = 1", "Preference \"Activity\" = 1", "Loading GamePlay: 0%",
        "Loading GamePlay: 100%", "Scene loaded: Gameplay", "Ward Round Activity Start"},
       {"offline", "No Internet!"}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += " '" + arg + "'";
    SCOPED_TRACE(line);
    fs::remove_all(data_.Path());
    const Outcome run = Command(c.args);
    EXPECT_EQ(run.code, 0) << run.out;
    size_t at = 0;
    for (const std::string& step : c.says) {
      const size_t found = run.out.find(step, at);
      EXPECT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << run.out;
      // After a miss the position stays where it was, so the remaining steps are still checked and
      // one run reports every gap.
      if (found != std::string::npos) at = found + step.size();
    }
    for (const std::string& text : c.never) EXPECT_EQ(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
}

// A long run is counted in 64 bits, never wrapped to nothing.
TEST(PlayCommand, LongRunsAreCountedInFull) {
  struct Case {
    double seconds;
    int64_t frames;
  };
  // Frames of a quarter second, exact in binary.
  const Case cases[] = {{0, 0},        {-1, 0},           {0.5, 2},          {1e12, 4'000'000'000'000},
                        {0.125, 1},    {0.1, 0},          {1e300, INT64_MAX}, {std::nan(""), 0},
                        {-std::numeric_limits<double>::infinity(), 0}};
  // Halves round up and smaller parts are dropped: 0.125 / 0.25 = 0.5 gives 1 frame, 0.1 / 0.25 =
  // 0.4 gives 0. 1e12 / 0.25 = 4e12 no longer fits 32 bits, 1e300 stops at INT64_MAX, and NaN or
  // anything negative counts as 0.
  for (const Case& c : cases) EXPECT_EQ(engine::World::FramesIn(c.seconds, 0.25f), c.frames) << c.seconds;
  EXPECT_EQ(engine::World::FramesIn(3), 180) << "at the headless rate";
}

// A row the game cannot read is reported and the listing goes on; keys print one to a line.
TEST_F(CommandLineTest, PrefsListReportsABadRowAndEscapesKeys) {
  ASSERT_EQ(Command({"prefs", "--data-dir", "DATA", "set", "Activity", "2"}).code, 0);
  // --force is needed because the game does not read this key and a plain set would refuse it.
  ASSERT_EQ(Command({"prefs", "--data-dir", "DATA", "set", "two\nlines\\", "1", "--force"}).code, 0);
  // SQLite stores 64-bit integers, so the row itself is valid; the value is only too large for the
  // 32-bit preferences the game reads.
  Execute(data_.Path() / "prefs.sqlite", "INSERT INTO prefs (key, value) VALUES ('Huge', 9999999999);");
  const Outcome list = Command({"prefs", "--data-dir", "DATA", "list"});
  // The good rows are still printed, but one unreadable row is enough to make the exit code 1.
  EXPECT_EQ(list.code, 1);
  EXPECT_NE(list.out.find("Activity = 2\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("key Huge holds 9999999999, which is not a 32-bit integer"), std::string::npos) << list.out;
  // In the printed text the newline has become a backslash and an n, and the backslash is doubled,
  // so the two cannot be confused and the key stays on one line.
  EXPECT_NE(list.out.find("two\\nlines\\\\ = 1\n"), std::string::npos) << list.out;
  EXPECT_EQ(list.out.find("two\nlines"), std::string::npos) << list.out;
}

// What a user reaches for first: the version, each option's default in the help, and a word when
// there is nothing to list.
TEST_F(CommandLineTest, VersionHelpDefaultsAndAnEmptyListSaySo) {
  const Outcome version = Command({"--version"});
  EXPECT_EQ(version.code, 0);
  // rfind from position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(version.out.rfind("wardrounds ", 0), 0u) << version.out;
  const Outcome help = Command({"play", "--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("=10"), std::string::npos) << "--seconds shows its default:\n" << help.out;
  EXPECT_NE(help.out.find("=content"), std::string::npos) << help.out;
  const Outcome empty = Command({"prefs", "--data-dir", "DATA", "list"});
  EXPECT_EQ(empty.code, 0);
  EXPECT_NE(empty.out.find("no keys stored yet"), std::string::npos) << empty.out;
}

// Global options go before the subcommand or after it, and mean the same.
TEST_F(CommandLineTest, GlobalOptionsAreAcceptedBeforeOrAfterTheSubcommand) {
  ASSERT_EQ(Command({"--data-dir", "DATA", "prefs", "set", "Activity", "2"}).code, 0);
  EXPECT_NE(Command({"prefs", "list", "--data-dir", "DATA"}).out.find("Activity = 2\n"), std::string::npos);
  EXPECT_NE(Command({"prefs", "--data-dir", "DATA", "get", "Activity"}).out.find("2\n"), std::string::npos);
  // "content" is a relative path, so these tests must run from the directory that holds the
  // shipped content folder.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--content", "content", "check"},
                                               std::vector<std::string>{"check", "--content", "content"}}) {
    const Outcome run = Command(args);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("0 problems"), std::string::npos) << run.out;
  }
  const Outcome play = Command({"--data-dir", "DATA", "--content", "content", "play", "--scene", "Sample", "--seconds", "0"});
  EXPECT_EQ(play.code, 0) << play.out;

  // The navigation commands read the folder given, wherever --content stands: a scene only that
  // folder holds is found either way.
  TempDir content;
  testing_support::WriteFile(content.Path() / "game.yaml", "firstScene: Pad\n");
  // The box is 1 high, so centred on the origin its top lies at y = 0.5, the height of both path
  // points below, and it reaches 5 units each way, well past the goal at 2, 2.
  testing_support::WriteFile(content.Path() / "scenes" / "Pad.yaml",
                             "objects:\n  - name: Floor\n    components: [BoxCollider: {size: [10, 1, 10]}]\n");
  const std::string dir = content.Path().string();
  const std::vector<std::string> path = {"path", "Pad", "--from", "0,0.5,0", "--to", "2,0.5,2"};
  std::vector<std::string> before = {"--content", dir};
  before.insert(before.end(), path.begin(), path.end());
  std::vector<std::string> after = path;
  after.insert(after.end(), {"--content", dir});
  for (const auto& args : {before, after}) {
    const Outcome run = Command(args);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("status: complete"), std::string::npos) << run.out;
  }
  // The path commands above succeeded before this bake was run. Its result goes beside the scene
  // in the folder given, not into the shipped content.
  EXPECT_EQ(Command({"--content", dir, "bake", "Pad"}).code, 0);
  EXPECT_TRUE(fs::exists(content.Path() / "scenes" / "Pad.navmesh"));
}

// Mistakes a user makes on the first day are answered with what would have worked.
TEST_F(CommandLineTest, MistakesNameWhatWouldWork) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const Case cases[] = {
      {{"prefs", "set", "UnLocked_Activty", "4", "--data-dir", "DATA"}, 1,
       "the game never reads key 'UnLocked_Activty' (did you mean 'UnLocked_Activity'?); it reads: "},
      {{"prefs", "set", "Bogus", "4", "--data-dir", "DATA"}, 1, "Nothing written; use --force to write it anyway"},
      {{"check", "content/game.yaml"}, 1,
       "content/game.yaml: a file, not a folder; check takes a content folder, one holding game.yaml and scenes/"},
      {{"check", "DATA"}, 1, ": no game.yaml here; check takes a content folder"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += " '" + arg + "'";
    SCOPED_TRACE(line);
    const Outcome run = Command(c.args);
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
  }
  // Must stay ahead of the forced set further down, which does create the store.
  EXPECT_FALSE(fs::exists(data_.Path() / "prefs.sqlite")) << "a refused set writes nothing";
  const Outcome scene = Command({"play", "--scene", "Gamplay", "--data-dir", "DATA"});
  EXPECT_EQ(scene.code, 1);
  EXPECT_NE(scene.out.find("no scene named 'Gamplay' in scenes/ (did you mean 'Gameplay'?); the scenes are: Gameplay, "),
            std::string::npos)
      << scene.out;
  EXPECT_NE(scene.out.find(", Sample"), std::string::npos) << "every shipped scene is listed\n" << scene.out;
  const Outcome forced = Command({"prefs", "set", "Bogus", "4", "--force", "--data-dir", "DATA"});
  EXPECT_EQ(forced.code, 0) << forced.out;
  // Reading needs no --force: an unknown key is refused on writing, not on `get`.
  EXPECT_NE(Command({"prefs", "get", "Bogus", "--data-dir", "DATA"}).out.find("4\n"), std::string::npos);
}

// Reading preferences that were never written creates nothing, not even the folder.
TEST_F(CommandLineTest, ReadingAMissingStoreCreatesNothing) {
  // Two levels are missing, so a command that made even the parent folder would be caught by the
  // check on "not" at the end.
  const fs::path missing = data_.Path() / "not" / "there";
  const Outcome list = Command({"prefs", "list", "--data-dir", missing.string()});
  EXPECT_EQ(list.code, 0);
  EXPECT_NE(list.out.find("no keys stored yet (no store at "), std::string::npos) << list.out;
  const Outcome get = Command({"prefs", "get", "Activity", "--data-dir", missing.string()});
  EXPECT_EQ(get.code, 0);
  // The whole output is compared: a key never written reads as 0, with no warning beside it.
  EXPECT_EQ(get.out, "0\n");
  EXPECT_EQ(Command({"prefs", "delete", "Activity", "--data-dir", missing.string()}).code, 0);
  EXPECT_FALSE(fs::exists(data_.Path() / "not"));
}

}  // namespace
