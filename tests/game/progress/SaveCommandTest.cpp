// `wardrounds save new` and `save show`, called through the command line.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "InteropTrees.h"
#include "support/WorldFixture.h"
#include "app/CommandLine.h"
#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"

namespace game {
namespace {

struct CommandResult {
  int exitCode = 0;
  std::string out;
  std::string err;
};

// Runs the command inside the test process, with cout and cerr pointed at local buffers. The old
// buffers must be put back before the function returns, or both streams would keep pointers to
// destroyed ones. The argv pointers borrow from args, which lives until the end of the call.
CommandResult RunSave(std::vector<std::string> args) {
  std::vector<const char*> argv = {"wardrounds", "save"};
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out;
  std::ostringstream err;
  auto* oldOut = std::cout.rdbuf(out.rdbuf());
  auto* oldErr = std::cerr.rdbuf(err.rdbuf());
  CommandResult result;
  result.exitCode = app::RunCommandLine(static_cast<int>(argv.size()), argv.data());
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// Replaces what the file held. The unnamed stream closes at the end of the statement, so the bytes
// are on file when the caller goes on to read them.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(SaveCommand, NewWritesTheDefaultTreeAndReplacesAFileOnlyWhenForced) {
  testing_support::TempDir dir;
  const auto file = dir.Path() / "save.dat";
  ASSERT_EQ(RunSave({"new", file.string()}).exitCode, 0);
  NrbfReadResult read = NrbfReader::ReadFile(file);
  ASSERT_TRUE(read.tree) << read.error;
  EXPECT_EQ(*read.tree, GameData());

  // 999 coins mark the file as different from the default, so the checks below can tell whether it
  // was left alone or replaced.
  GameData rich;
  rich.m_PlayerData->PlayerCoins = 999;
  WriteFile(file, NrbfWriter::Write(rich));
  // A refusal is exit code 1 with a hint at --force, and the 999 coins must still be there
  // afterwards. With --force the same command succeeds and the coins are back at 0.
  const CommandResult refused = RunSave({"new", file.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("exists; pass --force"), std::string::npos) << refused.err;
  EXPECT_EQ(NrbfReader::ReadFile(file).tree->m_PlayerData->PlayerCoins, 999);

  ASSERT_EQ(RunSave({"new", "--force", file.string()}).exitCode, 0);
  EXPECT_EQ(NrbfReader::ReadFile(file).tree->m_PlayerData->PlayerCoins, 0);
}

// Uses the "empty" case because it has nulls as a record, a string and array entries, as well as
// an empty string and an empty array.
TEST(SaveCommand, ShowPrintsMembersInDeclarationOrderArraysAndNulls) {
  testing_support::TempDir dir;
  const auto file = dir.Path() / "save.dat";
  WriteFile(file, NrbfWriter::Write(*test::MakeInteropCase("empty")));
  const CommandResult shown = RunSave({"show", file.string()});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  // ordered_json keeps the keys in the order they were printed; the plain json type sorts them,
  // which would hide a wrong order.
  const auto json = nlohmann::ordered_json::parse(shown.out);

  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"m_PlayerData", "m_CharacterData", "m_WeaponData", "CurrentEpisode",
                                            "CurrentLevel", "m_EpisodeData"}));
  EXPECT_EQ(json["m_PlayerData"], nlohmann::ordered_json::parse(R"({"PlayerCoins": 0})"));
  EXPECT_TRUE(json["m_CharacterData"].is_null());
  const auto& episodes = json["m_EpisodeData"];
  ASSERT_TRUE(episodes.is_array());
  ASSERT_EQ(episodes.size(), 3u);
  // Of the three episodes, the second is a null slot, while the third exists but has no levels and
  // must print an empty array instead of null.
  EXPECT_TRUE(episodes[1].is_null());
  EXPECT_EQ(episodes[2]["m_LevelData"], nlohmann::ordered_json::array());
  // Compares the printed text, so the order of the keys inside a record counts as well.
  EXPECT_EQ(episodes[0]["m_LevelData"][0].dump(), R"({"LevelSceneName":"Level1","Unlock":true})");
  EXPECT_TRUE(episodes[0]["m_LevelData"][1]["LevelSceneName"].is_null());
  // An empty name must print as "", unlike the null name of the level before it.
  EXPECT_EQ(episodes[0]["m_LevelData"][2]["LevelSceneName"], "");
  // The fifth weapon of the first category was removed and must keep its place as null. The second
  // category's first weapon was not touched and prints in full.
  EXPECT_TRUE(json["m_WeaponData"]["m_Weapons"][0]["Weapon"][4].is_null());
  EXPECT_EQ(json["m_WeaponData"]["m_Weapons"][1]["Weapon"][0].dump(), R"({"Name":"Weapon","unlock":true})");
}

// Covers a file that is no serialization stream and a path where no file exists. Both must give
// exit code 1, an explanation on stderr and nothing at all on stdout.
TEST(SaveCommand, ShowFailsClearlyWhenTheFileHoldsNoGameData) {
  testing_support::TempDir dir;
  const auto garbage = dir.Path() / "garbage.dat";
  WriteFile(garbage, {'h', 'e', 'l', 'l', 'o'});
  struct Case {
    std::filesystem::path file;
    std::string message;
  };
  // The messages start at the file name because the directory in front of it changes from run to
  // run; the check looks for them inside stderr.
  const Case cases[] = {
      {garbage, "garbage.dat holds no game data: byte 0: not a serialization stream"},
      {dir.Path() / "missing.dat", "missing.dat holds no game data: cannot open: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CommandResult shown = RunSave({"show", c.file.string()});
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_EQ(shown.out, "");
    EXPECT_NE(shown.err.find(c.message), std::string::npos) << shown.err;
  }
}

}  // namespace
}  // namespace game
