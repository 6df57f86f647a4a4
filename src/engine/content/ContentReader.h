#pragma once
// Reads YAML content into ContentNodes. Rejects what the YAML library lets through silently, and
// what could make a small file cost a great deal to read:
// - duplicate keys in a map, and a quoted string left open at the end of the file;
// - aliases (`*name`): each would expand into a full copy of what it names, so a few hundred bytes
//   can stand for gigabytes; content repeats itself with prefabs;
// - a second document (`---`) in one file, text that is not UTF-8, nesting deeper than
//   kMaxDepth, and files larger than kMaxFileBytes (checked before and while reading, so a device
//   or a pipe cannot make a read endless).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/ContentDocument.h"

namespace engine {

class ContentReader {
 public:
  static constexpr uintmax_t kMaxFileBytes = uintmax_t{64} << 20;
  static constexpr int kMaxDepth = 100;

  // Throws ContentError naming the file and line.
  static ContentDocument ReadFile(const std::filesystem::path& path, std::string displayName = {});
  static ContentDocument ReadText(std::string_view text, const std::string& fileName);
  // Whether `text` is well-formed UTF-8, as content text and the names of content files must be.
  static bool IsUtf8(std::string_view text);
};

}  // namespace engine
