/*
 * Turns asset paths into parsed content trees and keeps each tree, so a second Read of the same
 * spelling does not touch the disk. Read and Exists both put a path through CheckPath before they
 * look for the file.
 */
#include "engine/scene/AssetStore.h"

#include "engine/content/ContentReader.h"

namespace engine {

AssetStore::AssetStore(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

std::string AssetStore::CheckPath(std::string_view assetPath) {
  if (assetPath.empty()) return "asset path is empty";
  const std::filesystem::path p{std::string(assetPath)};
  // On Windows a path such as "/Door.yaml" has no drive and so is not absolute, hence the separate
  // test for a leading slash.
  if (p.is_absolute() || assetPath.front() == '/') return "asset path '" + std::string(assetPath) + "' must be relative to content/assets";
  for (const auto& part : p) {
    if (part == "..") return "asset path '" + std::string(assetPath) + "' must not climb out with '..'";
  }
  return {};
}

bool AssetStore::Exists(std::string_view assetPath) const {
  return CheckPath(assetPath).empty() && std::filesystem::is_regular_file(AssetsDirectory() / std::string(assetPath));
}

const ContentNode& AssetStore::Read(std::string_view assetPath) {
  if (auto it = cache_.find(assetPath); it != cache_.end()) return it->second;
  if (std::string problem = CheckPath(assetPath); !problem.empty()) throw ContentError({{"content/assets", 0, problem}});
  const std::filesystem::path file = AssetsDirectory() / std::string(assetPath);
  const std::string display = "assets/" + std::filesystem::path(std::string(assetPath)).lexically_normal().generic_string();
  if (!std::filesystem::is_regular_file(file)) throw ContentError({{display, 0, "asset not found"}});
  ContentNode node = ContentReader::ReadFile(file, display);
  // Only a parsed file gets here, so a failed Read tries the disk again next time. Adding entries
  // to a std::map moves none of the others, so references handed out earlier stay valid.
  return cache_.emplace(std::string(assetPath), std::move(node)).first->second;
}

}  // namespace engine
