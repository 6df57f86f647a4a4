// The save file against the real .NET binary formatter (mono), both directions. The C# side is
// compiled from tests/game/progress/interop at test time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "InteropTrees.h"
#include "Subprocess.h"
#include "support/WorldFixture.h"
#include "game/progress/NrbfFormat.h"
#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"

namespace game {
namespace {

using test::InteropCaseNames;
using test::MakeInteropCase;

// Binary mode keeps line endings and every byte as they are, so the same helper serves text dumps
// and .bin files. A file that cannot be opened reads as an empty string, which then shows up as a
// mismatch in the caller's comparison.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  const std::string text = ReadText(path);
  return {text.begin(), text.end()};
}

// Without WR_SOURCE_DIR the tests must be started from the root of the source tree, because
// fixture and C# paths are built relative to this directory.
std::filesystem::path SourceDir() {
  const char* dir = std::getenv("WR_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

// The formatter's files of every case, committed so the reader is tested against them even where
// mono is missing; the interop test checks they are still what the formatter writes. They come
// from `mono interop.exe write tests/game/progress/data CASE...` (see interop/Interop.cs; keep the .bin).
std::filesystem::path FixtureFile(const std::string& name) {
  return SourceDir() / "tests/game/progress/data" / (name + ".mono.bin");
}

// Needs no mono, since it reads the committed files. The tree comparison checks values against the
// case built here. The dump comparison also checks which strings are one object, because the dump
// numbers strings by address.
TEST(FormatterFixtures, WeReadEveryCaseTheFormatterWrote) {
  for (const std::string& name : InteropCaseNames()) {
    SCOPED_TRACE(name);
    const NrbfReadResult result = NrbfReader::ReadFile(FixtureFile(name));
    ASSERT_TRUE(result.tree) << result.error;
    const auto expected = MakeInteropCase(name);
    EXPECT_EQ(*result.tree, *expected);
    EXPECT_EQ(test::DumpTree(*result.tree), test::DumpTree(*expected));
  }
}

class Interop : public ::testing::Test {
 protected:
  // Runs once for the suite: compiles the C# library and then the program, writes our file for
  // every case, and lets mono write its own files and dump ours. An early return leaves a reason
  // in skip_ or setupError_, which SetUp turns into a skip or a failure of each test.
  static void SetUpTestSuite() {
    const auto mcs = test::FindOnPath("mcs");
    const auto mono = test::FindOnPath("mono");
    if (!mcs || !mono) {
      skip_ = "mcs or mono is not installed; scripts/install-deps installs mono-mcs and mono-runtime";
      return;
    }
    dir_ = std::make_unique<testing_support::TempDir>();
    const auto interop = SourceDir() / "tests/game/progress/interop";
    const auto dll = dir_->Path() / "Wardrounds.Progress.dll";
    const auto exe = dir_->Path() / "interop.exe";
    // The library has to be built first because the program is compiled against it with -r; ||
    // stops at the first failure, so setupError_ holds the message of the step that broke.
    if (!Run({mcs->string(), "-nologo", "-target:library", "-out:" + dll.string(), (interop / "Records.cs").string()}) ||
        !Run({mcs->string(), "-nologo", "-r:" + dll.string(), "-out:" + exe.string(), (interop / "Interop.cs").string()})) {
      return;
    }
    // One mono process handles all cases: "write DIR CASE..." produces the files MonoFile names,
    // and "dump FILE..." prints our files to stdout.
    std::vector<std::string> write = {mono->string(), exe.string(), "write", dir_->Path().string()};
    std::vector<std::string> dump = {mono->string(), exe.string(), "dump"};
    for (const std::string& name : InteropCaseNames()) {
      const auto ours = OursFile(name);
      const std::vector<uint8_t> bytes = NrbfWriter::Write(*MakeInteropCase(name));
      // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
      // file before mono opens it.
      std::ofstream(ours, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      write.push_back(name);
      dump.push_back(ours.string());
    }
    std::string out;
    if (!Run(write) || !Run(dump, &out)) return;
    // "== FILE" opens each file's section.
    std::istringstream lines(out);
    std::string line;
    // Points into formatterDumps_. Map nodes do not move when later sections are inserted, so the
    // pointer stays valid; lines before the first header have no section and are dropped.
    std::string* section = nullptr;
    while (std::getline(lines, line)) {
      // The key is the path exactly as it was passed to mono, so a lookup must use
      // OursFile(name).string().
      if (line.rfind("== ", 0) == 0) {
        section = &formatterDumps_[line.substr(3)];
      } else if (section) {
        *section += line + "\n";
      }
    }
  }

  static void TearDownTestSuite() { dir_.reset(); }

  // A skip or a fatal failure here keeps the test body from running, so the bodies may rely on
  // dir_ and on the generated files.
  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_EQ(setupError_, "");
  }

  // Returns false and records the failure when the exit code is not 0; out is filled on success
  // alone. argv needs at least two entries, since the message names the program and its third
  // argument, or the second if there are just two. That gives "-target:library" or "write" as the
  // hint to which step failed.
  static bool Run(const std::vector<std::string>& argv, std::string* out = nullptr) {
    const test::ProcessResult result = test::RunProcess(argv);
    if (result.exitCode != 0) {
      setupError_ = argv[0] + " " + argv[argv.size() > 2 ? 2 : 1] + " failed (" + std::to_string(result.exitCode) +
                    "): " + result.out + result.err;
      return false;
    }
    if (out) *out = result.out;
    return true;
  }

  // Dereferences dir_, so it may be called only after SetUpTestSuite has got past the check for
  // the tools.
  static std::filesystem::path OursFile(const std::string& name) { return dir_->Path() / (name + ".ours.bin"); }
  static std::filesystem::path MonoFile(const std::string& name, const char* ext) {
    return dir_->Path() / (name + ".mono." + ext);
  }

  // Empty means no reason to skip; likewise an empty setupError_ means every step succeeded.
  static inline std::string skip_;
  static inline std::string setupError_;
  static inline std::unique_ptr<testing_support::TempDir> dir_;
  static inline std::map<std::string, std::string> formatterDumps_;
};

// The C# program builds its own trees and dumps them as text while writing. A difference here
// means that the two case builders disagree, which would also upset the comparisons in the tests
// below.
TEST_F(Interop, BothSidesBuildTheSameCases) {
  for (const std::string& name : InteropCaseNames()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadText(MonoFile(name, "txt")), test::DumpTree(*MakeInteropCase(name)));
  }
}

TEST_F(Interop, TheFormatterReadsOurFilesWithEveryValueAndTheSharing) {
  for (const std::string& name : InteropCaseNames()) {
    SCOPED_TRACE(name);
    // operator[] yields an empty string for a file mono printed no section for, so an absent dump
    // fails the comparison instead of going unnoticed.
    EXPECT_EQ(formatterDumps_[OursFile(name).string()], test::DumpTree(*MakeInteropCase(name)));
  }
  // Weapons come first in the walk, so the formatter's first string object is the one name all
  // ten default weapons share.
  const std::string& dump = formatterDumps_[OursFile("default").string()];
  // The leading dot keeps LevelSceneName lines out of the count, and the closing newline demands
  // the whole value. Stepping at by one after a hit stops find from returning the same place
  // again.
  size_t shared = 0;
  for (size_t at = 0; (at = dump.find(".Name=s0:\"Weapon\"\n", at)) != std::string::npos; ++at) ++shared;
  EXPECT_EQ(shared, 10u);
}

// Reads the formatter's files with our reader and checks the result twice: against the text the C#
// side printed for its own tree, and against the tree built here.
TEST_F(Interop, WeReadTheFormattersFilesWithTheSameValues) {
  for (const std::string& name : InteropCaseNames()) {
    SCOPED_TRACE(name);
    const NrbfReadResult result = NrbfReader::ReadFile(MonoFile(name, "bin"));
    ASSERT_TRUE(result.tree) << result.error;
    EXPECT_EQ(test::DumpTree(*result.tree), ReadText(MonoFile(name, "txt")));
    EXPECT_EQ(*result.tree, *MakeInteropCase(name));
  }
}

TEST_F(Interop, OurFilesAreByteForByteTheFormattersAndSoAreTheFixtures) {
  // Compares the part before the first comma, the simple name without version and the rest. The
  // formatter writes the library's name into the stream, so another name would make every byte
  // comparison below fail.
  ASSERT_EQ(nrbf::kLibraryName.substr(0, nrbf::kLibraryName.find(',')), "Wardrounds.Progress")
      << "the C# library must carry the save file's library name";
  for (const std::string& name : InteropCaseNames()) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> formatter = ReadBytes(MonoFile(name, "bin"));
    EXPECT_EQ(ReadBytes(OursFile(name)), formatter);
    EXPECT_EQ(ReadBytes(FixtureFile(name)), formatter) << "regenerate tests/game/progress/data from the formatter";
  }
}

}  // namespace
}  // namespace game
