/*
 * Gives each test its own world over a temporary content folder, and takes both down afterwards.
 * Scenes and assets are written as real files and then loaded through the world's scene manager,
 * so a test follows the path from disk to live objects. Load failures come back as text lines, and
 * a scoped file size limit makes writes fail on demand.
 */
#include "support/WorldFixture.h"

#include <sys/resource.h>

#include <csignal>

#include "engine/content/ContentNode.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/scene/SceneManager.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#ifdef NDEBUG
#error "Tests are built with asserts on: see the top-level CMakeLists.txt"
#endif

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "wardrounds-test-XXXXXX").string();
  // mkdtemp replaces the X's in pattern itself, so path_ can only be taken from it afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which matters in a destructor.
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

WorldFixture::WorldFixture() {
  std::filesystem::create_directories(content_.Path() / "scenes");
  std::filesystem::create_directories(content_.Path() / "assets");
  world_ = std::make_unique<engine::World>(Options());
}

WorldFixture::WorldFixture(const std::filesystem::path& contentRoot)
    : world_(std::make_unique<engine::World>(engine::WorldOptions{contentRoot})) {}

// Members go in reverse order: the world ends before log_ and before content_ deletes its folder.
WorldFixture::~WorldFixture() = default;

void WorldFixture::NewWorld(engine::WorldOptions options) {
  // Ends the old world before the new one is built, so the two never overlap; references taken
  // from the old one dangle from here.
  world_.reset();
  world_ = std::make_unique<engine::World>(std::move(options));
}

engine::WorldOptions WorldFixture::Options() const { return engine::WorldOptions{content_.Path()}; }

void WorldFixture::WriteScene(const std::string& name, std::string_view yaml) {
  // The name gets its extension here, "Bad" becoming scenes/Bad.yaml, while WriteAsset takes a
  // path complete with extension.
  WriteFile(content_.Path() / "scenes" / (name + ".yaml"), yaml);
}

void WorldFixture::WriteAsset(const std::string& path, std::string_view yaml) {
  WriteFile(content_.Path() / "assets" / path, yaml);
}

engine::Scene& WorldFixture::LoadScene(const std::string& name, std::string_view yaml) {
  WriteScene(name, yaml);
  return world_->Scenes().LoadSceneNow(name);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  savedLimit_ = limit.rlim_cur;
  // Ignored before the limit drops, since SIGXFSZ would by default kill the process. Only the soft
  // limit changes, so the destructor may raise it again.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = savedLimit_;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, savedHandler_);
}

std::vector<std::string> ContentProblems(const std::function<void()>& read) {
  try {
    // Exceptions other than ContentError pass through to the caller.
    read();
  } catch (const engine::ContentError& e) {
    std::vector<std::string> out;
    for (const auto& d : e.Diagnostics()) out.push_back(d.ToString());
    return out;
  }
  return {};
}

std::vector<std::string> WorldFixture::LoadProblems(std::string_view yaml) {
  WriteScene("Bad", yaml);
  return ContentProblems([&] { world_->Scenes().LoadSceneNow("Bad"); });
}

engine::GameObject& WorldFixture::Object(std::string_view path) {
  engine::GameObject* found = nullptr;
  Graph().ForEachObject(
      [&](engine::GameObject& o) {
        if (o.Path() == path) found = &o;
        // Turns false once a match is found.
        return found == nullptr;
      },
      true);
  if (!found) throw std::runtime_error("no object at " + std::string(path));
  return *found;
}

}  // namespace testing_support
