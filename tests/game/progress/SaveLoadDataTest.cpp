// The save file on disk: where it goes, what a missing or unreadable file does, and that an
// interrupted save never loses the file.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/WorldFixture.h"
#include "engine/files/AtomicFile.h"
#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"
#include "game/progress/SaveLoadData.h"

namespace game {
namespace {

// One captured log call. The callback receives only a view of the text, so the message is copied
// into a string that stays valid after the call returns.
struct LogLine {
  SaveLogLevel level;
  std::string message;
};

class SaveLoadDataTest : public ::testing::Test {
 protected:
  // Builds a store on a "data" folder below the temporary directory. The store's callback holds
  // this fixture's address and appends to log_, so a store must not outlive the test that made it.
  // The folder does not exist until a save or WriteBytes creates it, which lets a test begin with
  // no file at all.
  SaveLoadData Store() {
    return SaveLoadData(dir_.Path() / "data", [this](SaveLogLevel level, std::string_view m) {
      log_.push_back({level, std::string(m)});
    });
  }

  // A file that cannot be opened yields an empty vector, so comparing with non-empty bytes also
  // proves that the file exists.
  static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Creates the parent folders first, because opening the stream would not. The stream truncates
  // an existing file, so the bytes given become its whole content.
  static void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  testing_support::TempDir dir_;
  // Grows until a test clears it; loops that expect exactly one message per round have to clear it
  // themselves.
  std::vector<LogLine> log_;
};

// Relies on a new GameData already holding player data, since the pointer is dereferenced
// unchecked. Tests save different coin counts so that the number read back tells which save is on
// disk.
GameData WithCoins(int32_t coins) {
  GameData tree;
  tree.m_PlayerData->PlayerCoins = coins;
  return tree;
}

TEST_F(SaveLoadDataTest, NoFileLogsNoFileFoundAndReadsNothing) {
  const SaveLoadData store = Store();
  EXPECT_EQ(store.FilePath(), dir_.Path() / "data" / "Tallowick.Data");
  EXPECT_FALSE(store.FileCheck());
  EXPECT_EQ(store.LoadData(), nullptr);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].level, SaveLogLevel::Error);
  EXPECT_EQ(log_[0].message, "No File Found");
}

TEST_F(SaveLoadDataTest, SaveCreatesTheDirectoryAndRewritingKeepsTheLength) {
  const SaveLoadData store = Store();
  ASSERT_TRUE(store.SaveData(WithCoins(7)));
  EXPECT_TRUE(store.FileCheck());
  // The same tree is saved twice and the size compared, so a save that appended to the old file
  // would show as a longer one.
  const auto first = std::filesystem::file_size(store.FilePath());
  ASSERT_TRUE(store.SaveData(WithCoins(7)));
  EXPECT_EQ(std::filesystem::file_size(store.FilePath()), first);

  GameData smaller = WithCoins(7);
  smaller.m_EpisodeData.reset();
  ASSERT_TRUE(store.SaveData(smaller));
  // The expected size comes straight from the writer, so any tail left over from the earlier save
  // with episode data would make the file too long.
  EXPECT_EQ(std::filesystem::file_size(store.FilePath()), NrbfWriter::Write(smaller).size());
  const auto loaded = store.LoadData();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, smaller);
  EXPECT_TRUE(log_.empty());
}

TEST_F(SaveLoadDataTest, AnUnreadableFileIsKeptAsideNotDeleted) {
  const SaveLoadData store = Store();
  const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  // Two rounds show that the suffix counts up: the first bad file becomes unreadable-1, and the
  // second must become unreadable-2 because the first is still there.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    WriteBytes(store.FilePath(), garbage);
    log_.clear();
    EXPECT_EQ(store.LoadData(), nullptr);
    // The save's own name has to be free afterwards, which shows the bad file was moved rather
    // than copied.
    EXPECT_FALSE(store.FileCheck());
    const auto aside = dir_.Path() / "data" / ("Tallowick.Data.unreadable-" + std::to_string(round));
    EXPECT_EQ(ReadBytes(aside), garbage);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].level, SaveLogLevel::Error);
    // The one message has to say both where the file went and why it was refused.
    EXPECT_NE(log_[0].message.find("kept as " + aside.string()), std::string::npos) << log_[0].message;
    EXPECT_NE(log_[0].message.find("not a serialization stream"), std::string::npos) << log_[0].message;
  }
}

// Only a file that was read and did not decode says the player's data is gone; one that cannot
// be read at all stays where it is, and nothing is set aside.
TEST_F(SaveLoadDataTest, AFileThatCannotBeReadIsLeftWhereItIs) {
  const SaveLoadData store = Store();
  // Each case pairs a label with a function that puts an obstacle at the save path. The lambdas
  // capture nothing, which is what lets them convert to plain function pointers.
  std::vector<std::pair<const char*, void (*)(const std::filesystem::path&)>> cases = {
      {"a directory in its place", [](const std::filesystem::path& f) { std::filesystem::create_directories(f / "x"); }},
  };
  // Permissions do not hold back root.
  if (geteuid() != 0) {
    // The content is a valid save, so the failure can come only from the missing read permission
    // and not from decoding.
    cases.push_back({"a file without read permission", [](const std::filesystem::path& f) {
                       WriteBytes(f, NrbfWriter::Write(WithCoins(5)));
                       std::filesystem::permissions(f, std::filesystem::perms::owner_write);
                     }});
  }
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    // Clears what the previous case put at the save path, so that each obstacle is built from
    // nothing.
    std::filesystem::remove_all(dir_.Path() / "data");
    make(store.FilePath());
    log_.clear();
    // Read is used here instead of LoadData because its result carries readFailed, which a bare
    // null tree could not tell apart from a missing or undecodable file.
    const SaveLoadData::Loaded loaded = store.Read();
    EXPECT_EQ(loaded.tree, nullptr);
    EXPECT_TRUE(loaded.readFailed);
    EXPECT_TRUE(store.FileCheck()) << "left in place";
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "data" / "Tallowick.Data.unreadable-1"));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].level, SaveLogLevel::Error);
    EXPECT_NE(log_[0].message.find("Could not read save file " + store.FilePath().string()), std::string::npos)
        << log_[0].message;
  }
}

TEST_F(SaveLoadDataTest, AFailedSaveIsReportedAndLeavesNothingBehind) {
  // The data directory's place is taken by a plain file, so it cannot be created.
  WriteBytes(dir_.Path() / "data", {'x'});
  const SaveLoadData store = Store();
  EXPECT_FALSE(store.SaveData(GameData()));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].level, SaveLogLevel::Error);
  EXPECT_NE(log_[0].message.find("Could not save"), std::string::npos);
  // The file that blocks the folder must still hold its single byte, so the failed save neither
  // replaced it nor wrote into it.
  EXPECT_EQ(ReadBytes(dir_.Path() / "data"), std::vector<uint8_t>{'x'});
}

// Nothing already beside the save file is written through: a link planted where a temporary
// file might go is left as it is, and so is the file it points at.
TEST_F(SaveLoadDataTest, APlantedLinkBesideTheSaveIsLeftAloneAndItsTargetUntouched) {
  const SaveLoadData store = Store();
  ASSERT_TRUE(store.SaveData(WithCoins(1)));
  // The target lies outside the data folder, so it changes only if something writes through one of
  // the links.
  const std::filesystem::path victim = dir_.Path() / "victim";
  WriteBytes(victim, {'k', 'e', 'e', 'p'});
  const std::filesystem::path data = dir_.Path() / "data";
  // One link has the bare temporary name; the other has a twelve-digit hexadecimal suffix, the
  // same shape as the stale file that the next test expects to be removed.
  const std::vector<std::filesystem::path> links = {data / "Tallowick.Data.tmp", data / "Tallowick.Data.tmp-0123456789ab"};
  for (const auto& link : links) std::filesystem::create_symlink(victim, link);

  // The clean-up runs before the save so that both get a chance to disturb the links; even the one
  // with a matching name has to survive because it is a link.
  store.RemoveStaleTemporaries();
  ASSERT_TRUE(store.SaveData(WithCoins(2)));
  EXPECT_EQ(store.LoadData()->m_PlayerData->PlayerCoins, 2);
  EXPECT_EQ(ReadBytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  for (const auto& link : links) {
    // is_symlink examines the link itself and does not follow it, so a link replaced by a regular
    // file would fail here even if its content matched.
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    EXPECT_EQ(std::filesystem::read_symlink(link), victim) << link;
  }
}

TEST_F(SaveLoadDataTest, StaleTemporariesAreRemovedAndNothingElse) {
  const SaveLoadData store = Store();
  const std::filesystem::path data = dir_.Path() / "data";
  const std::filesystem::path stale = data / "Tallowick.Data.tmp-00000000abcd";
  // Near misses that must survive: a suffix of four digits instead of twelve, no suffix at all,
  // and the right suffix behind another file's name.
  const std::vector<std::filesystem::path> kept = {data / "Tallowick.Data.tmp-0000", data / "Tallowick.Data.tmp",
                                                   data / "Other.Data.tmp-00000000abcd"};
  for (const auto& file : kept) WriteBytes(file, {'x'});
  WriteBytes(stale, {'x'});
  store.RemoveStaleTemporaries();
  EXPECT_FALSE(std::filesystem::exists(stale));
  for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

// A save keeps who may read the file: a private file stays private.
TEST_F(SaveLoadDataTest, ASaveKeepsTheFilesMode) {
  using std::filesystem::perms;
  const SaveLoadData store = Store();
  // In octal these are 0600, and 0644 for the shared mode below.
  const perms privateMode = perms::owner_read | perms::owner_write;
  const perms sharedMode = privateMode | perms::group_read | perms::others_read;
  ASSERT_TRUE(store.SaveData(WithCoins(1)));
  EXPECT_EQ(std::filesystem::status(store.FilePath()).permissions(), sharedMode) << "a new file";
  // The private mode comes first because a new file is already shared: if a save merely applied
  // the new-file mode, the first pass would end at 0644 instead of 0600.
  for (perms mode : {privateMode, sharedMode}) {
    std::filesystem::permissions(store.FilePath(), mode);
    ASSERT_TRUE(store.SaveData(WithCoins(2)));
    EXPECT_EQ(std::filesystem::status(store.FilePath()).permissions(), mode);
  }
}

// Each step of a save is cut short by ending the process right there: the file under the save's
// name is then the old tree or the new one, never missing or torn, and the next save succeeds.
TEST_F(SaveLoadDataTest, ASaveInterruptedAtAnyStepLeavesTheOldOrTheNewFile) {
  using Step = engine::AtomicFile::Step;
  // The step at which the child process ends, and the coins that must then be on disk: 1 for the
  // old tree, 2 for the new one.
  struct Case {
    Step step;
    int32_t expectedCoins;
  };
  // The callback is expected to run before its step is carried out. Ending at RenameOverTarget
  // therefore still leaves 1 coin, while at SyncDirectory the rename has happened and the file
  // holds 2.
  const Case cases[] = {{Step::CreateTemporary, 1}, {Step::WriteFirstHalf, 1}, {Step::WriteSecondHalf, 1},
                        {Step::FlushToDisk, 1},     {Step::Close, 1},          {Step::RenameOverTarget, 1},
                        {Step::SyncDirectory, 2}};
  const SaveLoadData store = Store();
  const std::vector<uint8_t> newBytes = NrbfWriter::Write(WithCoins(2));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    // Puts the old tree back before every case, since the previous one ended with 3 coins on disk.
    ASSERT_TRUE(store.SaveData(WithCoins(1)));
    // The child has its own copy of memory but shares the file system, so it can die in the middle
    // of a save while the parent examines what it left.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      engine::AtomicFile::Replace(store.FilePath(), newBytes, error, [&](Step step) {
        // _exit skips destructors and exit handlers, so the child neither removes the temporary
        // directory nor reports test results of its own. Returning true lets the replacement go on
        // to its next step.
        if (step == c.step) _exit(0);
        return true;
      });
      _exit(3);  // the step was never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status means something only after a normal exit; a child killed by a signal fails
    // here instead of passing for an interrupted save.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // Decodes the file directly, because loading through the store would move an unreadable file
    // aside and hide the evidence.
    const NrbfReadResult onDisk = NrbfReader::ReadFile(store.FilePath());
    ASSERT_TRUE(onDisk.tree) << onDisk.error;
    EXPECT_EQ(onDisk.tree->m_PlayerData->PlayerCoins, c.expectedCoins);

    // Whatever temporary the dead child left behind must not hinder the next save.
    ASSERT_TRUE(store.SaveData(WithCoins(3)));
    EXPECT_EQ(store.LoadData()->m_PlayerData->PlayerCoins, 3);
  }
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace game
