/*
 * Finds, checks and parses content files, keeping each asset's document for later reads. Read
 * tries the cache, then checks the path's text, then that the file exists, and ReadContentFile
 * follows links before parsing.
 */
#include "engine/assets/AssetStore.h"

#include <algorithm>

#include "engine/content/ContentReader.h"

namespace engine {

AssetStore::AssetStore(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

std::string AssetStore::CheckPath(std::string_view assetPath) {
  if (assetPath.empty()) return "asset path is empty";
  const std::filesystem::path p{std::string(assetPath)};
  if (p.is_absolute() || assetPath.front() == '/') return "asset path '" + std::string(assetPath) + "' must be relative to content/assets";
  // Compares whole path parts: 'a/../b.yaml' is refused although it stays inside, while
  // 'a..b.yaml' passes.
  for (const auto& part : p) {
    if (part == "..") return "asset path '" + std::string(assetPath) + "' must not climb out with '..'";
  }
  return {};
}

std::string AssetStore::CheckInside(const std::filesystem::path& file) const {
  std::error_code ec;
  const std::filesystem::path root = std::filesystem::weakly_canonical(root_, ec);
  if (ec) return "cannot resolve the content folder '" + root_.string() + "'";
  const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
  if (ec) return "cannot resolve the file's real path";
  // Matches part by part, not by characters: with root /data/content, the file
  // /data/content2/x.yaml stops at 'content2' and is refused, though the root's text is a prefix
  // of it.
  const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (rootEnd == root.end()) return {};
  return "links outside the content folder (to '" + real.string() + "'); content may only read content";
}

ContentDocument AssetStore::ReadContentFile(const std::filesystem::path& file, const std::string& displayName) const {
  if (std::string problem = CheckInside(file); !problem.empty()) throw ContentError({{displayName, 0, problem}});
  return ContentReader::ReadFile(file, displayName);
}

bool AssetStore::Exists(std::string_view assetPath) const {
  const std::filesystem::path file = AssetsDirectory() / std::string(assetPath);
  return CheckPath(assetPath).empty() && std::filesystem::is_regular_file(file) && CheckInside(file).empty();
}

const ContentNode& AssetStore::Read(std::string_view assetPath) {
  // A hit skips the checks, since only paths that passed them are stored. The key is the path as
  // written, so 'ui/a.yaml' and 'ui/./a.yaml' are parsed separately.
  if (auto it = cache_.find(assetPath); it != cache_.end()) return it->second.Root();
  if (std::string problem = CheckPath(assetPath); !problem.empty()) throw ContentError({{"content/assets", 0, problem}});
  const std::filesystem::path file = AssetsDirectory() / std::string(assetPath);
  const std::string display = "assets/" + std::filesystem::path(std::string(assetPath)).lexically_normal().generic_string();
  if (!std::filesystem::is_regular_file(file)) throw ContentError({{display, 0, "asset not found"}});
  ContentDocument document = ReadContentFile(file, display);
  // Map nodes do not move when others are added, so the returned root stays valid for as long as
  // the store keeps the entry.
  return cache_.emplace(std::string(assetPath), std::move(document)).first->second.Root();
}

}  // namespace engine
