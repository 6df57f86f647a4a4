/*
 * Gives a benchmark its own uniquely named directory under the system temp path; callers declare
 * it before the World that reads from root, so the World is destroyed first and the folder last.
 */
#pragma once
// A throw-away content folder (scenes/, assets/) for benchmarks, removed with the object.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace bench_support {

struct Content {
  std::filesystem::path root;
  Content() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wardrounds-bench-XXXXXX").string();
    // mkdtemp overwrites the trailing X's in place, so pattern holds the real path.
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "assets");
  }
  ~Content() { std::filesystem::remove_all(root); }
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;
  void WriteScene(const std::string& name, const std::string& text) const {
    std::ofstream(root / "scenes" / (name + ".yaml")) << text;
  }
};

}  // namespace bench_support
