#pragma once
// Reads YAML content into ContentNodes. Rejects what the YAML library lets through silently:
// duplicate keys in a map and a quoted string left open at the end of the file.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/ContentNode.h"

namespace engine {

class ContentReader {
 public:
  // Throws ContentError naming the file and line.
  static ContentNode ReadFile(const std::filesystem::path& path, std::string displayName = {});
  static ContentNode ReadText(std::string_view text, std::string fileName);
};

}  // namespace engine
