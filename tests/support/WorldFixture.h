#pragma once
// A headless world for tests, over a throw-away content folder: write scenes and assets, load
// them, and drive frames and time precisely.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/runtime/World.h"

namespace testing_support {

// A fresh empty folder under the system temp directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, std::string_view text);
// A full disk, stood in for: while it lives, a file of this process cannot grow past `bytes` (a
// write past it fails with EFBIG rather than raising SIGXFSZ). Restores both when it goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long savedLimit_ = 0;
  void (*savedHandler_)(int) = nullptr;
};

// The problems `read` reports by throwing ContentError, one line each; none when it reads cleanly.
std::vector<std::string> ContentProblems(const std::function<void()>& read);

class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture();
  // Over an existing content folder (the shipped one: "content") instead of a throw-away one.
  explicit WorldFixture(const std::filesystem::path& contentRoot);
  ~WorldFixture() override;

  // Ends the world and makes a new one from `options` (engine/runtime/WorldOptions.h); Options()
  // gives them over this fixture's content folder.
  void NewWorld(engine::WorldOptions options);
  engine::WorldOptions Options() const;

  engine::World& World() { return *world_; }
  engine::SceneGraph& Graph() { return world_->Graph(); }
  engine::Time& Time() { return world_->GetTime(); }
  void Frames(int count) { world_->RunFrames(count); }
  void Seconds(double seconds) { world_->RunSeconds(seconds); }

  void WriteScene(const std::string& name, std::string_view yaml);
  void WriteAsset(const std::string& path, std::string_view yaml);
  // Writes the scene and loads it now (replacing).
  engine::Scene& LoadScene(const std::string& name, std::string_view yaml);
  // Writes the scene as "Bad" and returns the problems its load is rejected with, as
  // "file:line: message"; empty when it loads.
  std::vector<std::string> LoadProblems(std::string_view yaml);
  // The object at a path, failing the test when missing.
  engine::GameObject& Object(std::string_view path);

  TempDir content_;
  engine::LogCapture log_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
