#pragma once
// ContentChecker: the validation scene loading does, over all content at once, without playing.
// Reads game.yaml, builds every scene and every prefab (assets/prefabs/) in a scratch graph whose
// hooks never run, and parses every other asset. Reports every problem in every file, then what
// the lint rules (LintScene.h) find in the scenes that built: their errors among the problems,
// their warnings apart.

#include <filesystem>
#include <vector>

#include "engine/content/ContentNode.h"

namespace engine {

struct ContentReport {
  std::vector<ContentDiagnostic> problems;  // file names start at the content root's parent
  std::vector<ContentDiagnostic> warnings;  // likely mistakes in content that loads
  int scenes = 0;
  int assets = 0;
};

ContentReport CheckContent(const std::filesystem::path& contentRoot);

}  // namespace engine
