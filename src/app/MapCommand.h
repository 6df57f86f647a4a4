#pragma once
// `wardrounds map SCENE --out FILE.png`: a top-down picture of a scene for designers: floors
// (light), walls and furniture (dark), the navigation mesh (blue), trigger zones (orange
// outlines, named), path targets (green discs, named), and, from a --trace file, the route of
// every watched object (one colour each, a dot where it started).
// --level N sets the preference "Activity" and runs the scene for a second first, so the
// picture shows that level's mission as it starts.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct MapOptions {
  std::filesystem::path contentDir = "content";
  std::string scene;
  std::optional<int> level;
  std::filesystem::path traceFile;  // empty: no routes
  std::filesystem::path outFile;
  int pixelsPerMetre = 20;
};

int Map(const MapOptions& options, std::FILE* out);

}  // namespace app
