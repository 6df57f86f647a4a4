/*
 * Walks all content and gathers what is wrong in it instead of stopping at the first error.
 * Settings come first, because the scene and prefab builds use their layer names and object limit.
 * Scenes are then built and linted one by one; assets follow, and the tags in prefab files feed
 * the lint's tag check. Only then can the lint finish, and repeated findings are dropped last.
 */
#include "engine/scene/ContentChecker.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "engine/content/ContentReader.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/CaseFolding.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/LintScene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSources.h"

namespace engine {
namespace {

// Puts the content root in front of each file name: with root "content", "scenes/Hall.yaml"
// becomes "content/scenes/Hall.yaml". Callers therefore pass names relative to the root.
void Collect(ContentReport& report, const std::filesystem::path& root, std::vector<ContentDiagnostic> problems) {
  for (ContentDiagnostic& d : problems) {
    d.file = (root / d.file).generic_string();
    report.problems.push_back(std::move(d));
  }
}

// A directory that cannot be opened gives an empty list, and an error during the walk ends it with
// the files found so far. Sorting makes the order of the report independent of the file system's.
std::vector<std::filesystem::path> YamlFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".yaml") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Bytes outside printable ASCII as \xNN, for a name that cannot be printed as it is.
std::string Printable(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const char c : name) {
    // A plain char may be negative, which would index outside kHex. As an unsigned byte, 0xE9
    // splits into 14 and 9 and prints as \xe9.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      text += c;
    } else {
      text += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
    }
  }
  return text;
}

// The tags a prefab file's objects carry, for the lint's tag filters: prefabs copied at run time
// bring objects no scene holds.
void CollectTags(const ContentNode& object, std::unordered_set<std::string>& tags) {
  if (!object.IsMap()) return;
  if (const ContentNode* tag = object.Find("tag"); tag && tag->IsScalar()) tags.insert(std::string(tag->Scalar()));
  if (const ContentNode* children = object.Find("children"); children && children->IsSequence()) {
    for (const ContentNode& child : children->Items()) CollectTags(child, tags);
  }
}

}  // namespace

ContentReport CheckContent(const std::filesystem::path& contentRoot) {
  ContentReport report;
  LintFindings lint;
  Time time;
  SceneGraph graph(time);
  AssetStore assets(contentRoot);
  SceneLoader loader(graph, assets);

  std::vector<std::string> sceneNames;
  for (const auto& file : YamlFiles(assets.ScenesDirectory())) sceneNames.push_back(file.stem().string());

  try {
    const ProjectSettings settings = ProjectSettings::Read(assets);
    settings.Apply(graph.LayerNames());
    settings.Apply(loader);
    const bool known = std::any_of(sceneNames.begin(), sceneNames.end(),
                                   [&](const std::string& n) { return EqualsIgnoreCase(n, settings.firstScene); });
    if (!known) Collect(report, contentRoot, {{"game.yaml", 1, "firstScene: " + SceneManager::UnknownSceneMessage(settings.firstScene, sceneNames)}});
  } catch (const ContentError& e) {
    // When Read throws, neither Apply has run, so the scenes and prefabs below are checked with
    // the default object limit and without the project's layer names.
    Collect(report, contentRoot, e.Diagnostics());
  }

  // Scene names ignore letter case, so two files that differ only in it name one scene.
  std::map<std::string, std::string> byLowerName;
  for (const std::string& name : sceneNames) {
    // try_emplace keeps the first spelling. With Door.yaml and door.yaml, "Door" is stored under
    // "door", and the second file gets the message that names both.
    const auto [it, added] = byLowerName.try_emplace(ToLower(name), name);
    if (!added) {
      Collect(report, contentRoot, {{"scenes/" + name + ".yaml", 0, "scene names '" + it->second + "' and '" + name +
                                                                       "' differ only in letter case; rename one"}});
    }
  }

  for (const auto& file : YamlFiles(assets.ScenesDirectory())) {
    ++report.scenes;
    if (!ContentReader::IsUtf8(file.filename().string())) {
      Collect(report, contentRoot, {{"scenes/" + Printable(file.filename().string()), 0,
                                     "the file name is not valid UTF-8, so it names no scene; rename the file"}});
      continue;
    }
    const std::string display = "scenes/" + file.filename().string();
    try {
      const ContentDocument document = assets.ReadContentFile(file, display);
      const ContentNode& content = document.Root();
      Scene& scene = graph.CreateScene(file.stem().string());
      graph.BeginBatch();
      SceneSources sources;
      std::vector<ContentDiagnostic> problems = loader.Build(content, scene, &sources);
      // Lint rules read built objects: a scene that did not build has nothing sound to read.
      if (problems.empty()) LintScene(scene, sources, lint).RunRules();
      // The lint has to run before this point, while the built objects still exist. Its findings
      // live in `lint`, outside the loop, so they outlast the abort and the unload that follow.
      Collect(report, contentRoot, std::move(problems));
      graph.AbortBatch();
      graph.UnloadScene(scene);
    } catch (const ContentError& e) {
      Collect(report, contentRoot, e.Diagnostics());
    }
  }

  const std::filesystem::path assetsDir = assets.AssetsDirectory();
  for (const auto& file : YamlFiles(assetsDir)) {
    ++report.assets;
    const std::string relative = std::filesystem::relative(file, assetsDir).generic_string();
    if (relative.rfind("prefabs/", 0) == 0) {
      Collect(report, contentRoot, loader.CheckPrefab(relative));
      try {
        // CheckPrefab has normally parsed this file already, so Read answers from the cache.
        // Children are searched too, but a nested prefab's own tags are not followed from here.
        CollectTags(assets.Read(relative), lint.carriedTags);
      } catch (const ContentError&) {
        // Reported by CheckPrefab.
      }
    } else {
      try {
        assets.Read(relative);
      } catch (const ContentError& e) {
        Collect(report, contentRoot, e.Diagnostics());
      }
    }
  }
  // Needs the tags of every prefab, so it cannot move above the asset loop. It may add warnings,
  // so it also has to come before they are moved into the report.
  lint.Finish();
  Collect(report, contentRoot, std::move(lint.errors));
  for (ContentDiagnostic& d : lint.warnings) d.file = (contentRoot / d.file).generic_string();
  report.warnings = std::move(lint.warnings);
  // A problem inside a prefab is met by every scene and prefab that uses it: it is reported once.
  std::unordered_set<std::string> seen;
  // Two findings are the same when their whole text is the same, and the first one stays. `seen`
  // is shared with the next line, so a warning that reads exactly like a problem is dropped as
  // well.
  std::erase_if(report.problems, [&](const ContentDiagnostic& d) { return !seen.insert(d.ToString()).second; });
  std::erase_if(report.warnings, [&](const ContentDiagnostic& d) { return !seen.insert(d.ToString()).second; });
  return report;
}

}  // namespace engine
