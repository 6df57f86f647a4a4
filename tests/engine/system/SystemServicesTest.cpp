/*
 * Checks that SystemServices records requests as data, has fixed defaults without a data
 * directory, and keeps a device id in a file when given one. The tests that touch the disk each
 * work in a ScratchDirectory, which is removed when it goes out of scope.
 */
#include "engine/system/SystemServices.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = SystemServices::Call::Kind;

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "wr-system-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the pattern then holds
    // the real path. ADD_FAILURE is used because fatal assertions can't be used in a constructor.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ec;
    // The error_code form reports failure without throwing a filesystem error, which would end the
    // program if it left a destructor.
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SystemServices, RecordsRequestsInOrderAndVerbatim) {
  SystemServices system;
  // The shell characters must come back unchanged: a URL is recorded as plain text, neither
  // escaped nor expanded.
  const std::string url = "https://example.org/store?id=com.wardrounds.game&x=$(touch /tmp/x);`id`";
  system.SetKeepAwake(true);
  system.OpenUrl(url);
  system.CollectGarbage();
  system.SetKeepAwake(false);
  const std::vector<SystemServices::Call> expected = {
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

TEST(SystemServices, DefaultsDescribeADesktopBuild) {
  const SystemServices system;
  EXPECT_EQ(system.ApplicationVersion(), "1.0");
  EXPECT_EQ(system.PackageId(), "com.wardrounds.game");
  EXPECT_EQ(system.ScreenSize(), (SystemServices::PixelSize{1920, 1080}));
  EXPECT_TRUE(system.InternetReachable());
  EXPECT_EQ(system.DeviceId(), SystemServices::kDefaultDeviceId);
  EXPECT_TRUE(system.Calls().empty());
}

TEST(SystemServices, DeviceIdIsStablePerDataDirectory) {
  ScratchDirectory first;
  ScratchDirectory second;
  const std::string id = SystemServices(DataDirectory(first.Path())).DeviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  // The earlier SystemServices was a temporary and is gone by now, so a matching id must have come
  // through the directory.
  EXPECT_EQ(SystemServices(DataDirectory(first.Path())).DeviceId(), id);
  EXPECT_NE(SystemServices(DataDirectory(second.Path())).DeviceId(), id);
  EXPECT_EQ(Read(first.Path() / SystemServices::kDeviceIdFileName), id + "\n");
}

TEST(SystemServices, ABadDeviceIdFileIsAnErrorAndIsKept) {
  // Three ways to be wrong: an empty file, text that isn't hex, and 32 digits in capitals, where
  // the id is expected in lowercase.
  for (const std::string content : {"", "not an id\n", "0123456789ABCDEF0123456789ABCDEF\n"}) {
    ScratchDirectory scratch;
    const fs::path file = scratch.Path() / SystemServices::kDeviceIdFileName;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(file, std::ios::binary) << content;
    try {
      SystemServices system{DataDirectory(scratch.Path())};
      ADD_FAILURE() << "accepted \"" << content << "\"";
    } catch (const SystemServices::Error& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(Read(file), content);
  }
}

}  // namespace
}  // namespace engine
