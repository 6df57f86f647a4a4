/*
 * Checks the platform services object in two modes. Built without a data directory, it records
 * requests in a call list and reports fixed desktop values. Built with one, it takes its device id
 * from a file there, creating or replacing that file when it holds no usable id. The id tests give
 * the object a fresh scratch directory, then compare what it reports with the bytes on disk or
 * with what a second instance reads back.
 */
#include "engine/platform/PlatformServices.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = PlatformServices::Call::Kind;

class ScratchDirectory {
 public:
  ScratchDirectory() {
    // mkdtemp overwrites the six trailing X characters in place, so the pattern must be a writable
    // string and path_ is taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "wr-system-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~ScratchDirectory() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the whole test run.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Returns the file's exact bytes, newline included. A file that cannot be opened reads as an empty
// string, so comparisons with an id fail instead of throwing.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlatformServices, RecordsRequestsInOrderAndVerbatim) {
  PlatformServices system;
  // The shell metacharacters must come back untouched: any quoting, escaping or trimming would
  // break the comparison of the recorded call.
  const std::string url = "https://example.org/store?id=com.wardrounds.game&x=$(touch /tmp/x);`id`";
  system.SetKeepAwake(true);
  system.OpenUrl(url);
  system.CollectGarbage();
  system.SetKeepAwake(false);
  const std::vector<PlatformServices::Call> expected = {
      {Kind::SetKeepAwake, "true"},
      {Kind::OpenUrl, url},
      {Kind::CollectGarbage, ""},
      {Kind::SetKeepAwake, "false"},
  };
  EXPECT_EQ(system.Calls(), expected);
  EXPECT_FALSE(system.KeepAwake());
  system.ClearCalls();
  EXPECT_TRUE(system.Calls().empty());
}

TEST(PlatformServices, DefaultsDescribeADesktopBuild) {
  const PlatformServices system;
  EXPECT_EQ(system.ApplicationVersion(), "1.0");
  EXPECT_EQ(system.PackageId(), "com.wardrounds.game");
  EXPECT_EQ(system.ScreenSize(), (PlatformServices::PixelSize{1920, 1080}));
  EXPECT_TRUE(system.InternetReachable());
  EXPECT_EQ(system.DeviceId(), PlatformServices::kDefaultDeviceId);
  EXPECT_TRUE(system.Calls().empty());
}

TEST(PlatformServices, DeviceIdIsStablePerDataDirectory) {
  ScratchDirectory first;
  ScratchDirectory second;
  // The temporary is gone at the end of this statement, so the equal id from the next instance on
  // this directory has to come from the file.
  const std::string id = PlatformServices(DataDirectory(first.Path())).DeviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  EXPECT_EQ(PlatformServices(DataDirectory(first.Path())).DeviceId(), id);
  EXPECT_NE(PlatformServices(DataDirectory(second.Path())).DeviceId(), id);
  EXPECT_EQ(Read(first.Path() / PlatformServices::kDeviceIdFileName), id + "\n");
}

// An id file that cannot be used never keeps the game from starting: it is replaced with a new
// id, with one warning naming the file.
TEST(PlatformServices, AnUnusableDeviceIdFileIsReplacedWithOneWarning) {
  // The last case has the right length, 32 hex digits, but in upper case: only lower case is
  // accepted.
  for (const std::string content : {"", "not an id\n", "0123456789ABCDEF0123456789ABCDEF\n"}) {
    SCOPED_TRACE(content);
    ScratchDirectory scratch;
    const fs::path file = scratch.Path() / PlatformServices::kDeviceIdFileName;
    // The temporary stream closes at the semicolon, so the content is on disk before the
    // constructor below looks for it.
    std::ofstream(file, std::ios::binary) << content;
    std::vector<std::string> warnings;
    const PlatformServices system{DataDirectory(scratch.Path()), [&](std::string_view w) { warnings.emplace_back(w); }};
    EXPECT_EQ(Read(file), system.DeviceId() + "\n");
    EXPECT_NE(system.DeviceId(), PlatformServices::kDefaultDeviceId);
    // Fatal on a mismatch, because the next line indexes the first warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_EQ(PlatformServices(DataDirectory(scratch.Path())).DeviceId(), system.DeviceId());
  }
}

// The id is written the way saves are: a link planted beside it is not written through, and
// what an interrupted write left is cleared at start.
TEST(PlatformServices, TheDeviceIdIsWrittenAtomically) {
  ScratchDirectory scratch;
  const fs::path file = scratch.Path() / PlatformServices::kDeviceIdFileName;
  const fs::path victim = scratch.Path() / "victim";
  std::ofstream(victim) << "keep";
  // Both links lead to the same file, so a write that opened either name would replace "keep".
  fs::create_symlink(victim, scratch.Path() / "device-id.partial");
  fs::create_symlink(victim, scratch.Path() / "device-id.tmp");
  std::ofstream(scratch.Path() / "device-id.tmp-00000000abcd") << "half";
  const PlatformServices system{DataDirectory(scratch.Path())};
  EXPECT_EQ(Read(file), system.DeviceId() + "\n");
  EXPECT_EQ(Read(victim), "keep");
  EXPECT_FALSE(fs::exists(scratch.Path() / "device-id.tmp-00000000abcd"));
}

// A directory in the id's place cannot be replaced: the new id lasts the run.
TEST(PlatformServices, AnIdThatCannotBeWrittenLastsTheRun) {
  ScratchDirectory scratch;
  // The child keeps the directory from being empty, so neither a rename over it nor a plain remove
  // can clear the way for the id file.
  fs::create_directories(scratch.Path() / PlatformServices::kDeviceIdFileName / "inside");
  std::vector<std::string> warnings;
  const PlatformServices system{DataDirectory(scratch.Path()), [&](std::string_view w) { warnings.emplace_back(w); }};
  EXPECT_EQ(system.DeviceId().size(), 32u);
  EXPECT_NE(system.DeviceId(), PlatformServices::kDefaultDeviceId);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("this run only"), std::string::npos) << warnings[0];
  EXPECT_TRUE(fs::is_directory(scratch.Path() / PlatformServices::kDeviceIdFileName / "inside"));
}

}  // namespace
}  // namespace engine
