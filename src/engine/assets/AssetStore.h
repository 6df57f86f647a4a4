#pragma once
// AssetStore: content files under the content root, parsed once and cached.
// Asset paths are relative to <content>/assets ("prefabs/Door.yaml"); paths that are absolute or
// climb out with ".." are refused, and so is any content file (asset, scene or game.yaml) that a
// link leads out of the content folder, so content can only ever read content.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/content/ContentDocument.h"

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
  // Empty when `file`, with every link followed, is inside the content folder; else why not.
  std::string CheckInside(const std::filesystem::path& file) const;
  // Reads a file under the content root shown as `displayName`; throws ContentError when it is
  // outside (through a link) or malformed.
  ContentDocument ReadContentFile(const std::filesystem::path& file, const std::string& displayName) const;

 private:
  std::filesystem::path root_;
  std::map<std::string, ContentDocument, std::less<>> cache_;
};

}  // namespace engine
