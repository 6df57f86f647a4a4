#pragma once
// AssetStore: content files under the content root, parsed once and cached.
// Asset paths are relative to <content>/assets ("prefabs/Door.yaml"); paths that are absolute or
// climb out with ".." are refused, so content can only ever name content.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/content/ContentNode.h"

namespace engine {

class AssetStore {
 public:
  explicit AssetStore(std::filesystem::path contentRoot);

  const std::filesystem::path& ContentRoot() const { return root_; }
  std::filesystem::path AssetsDirectory() const { return root_ / "assets"; }
  std::filesystem::path ScenesDirectory() const { return root_ / "scenes"; }

  // Throws ContentError naming the path (unsafe, missing or malformed).
  const ContentNode& Read(std::string_view assetPath);
  bool Exists(std::string_view assetPath) const;
  // Empty when the path is acceptable, else why not.
  static std::string CheckPath(std::string_view assetPath);

 private:
  std::filesystem::path root_;
  std::map<std::string, ContentNode, std::less<>> cache_;
};

}  // namespace engine
