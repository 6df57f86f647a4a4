#include "engine/content/StringTable.h"

namespace engine {

StringTable::StringTable() {
  views_.emplace_back();
  ids_.emplace(std::string_view(), 0);
}

uint32_t StringTable::Intern(std::string_view text, uint32_t limit) {
  if (auto it = ids_.find(text); it != ids_.end()) return it->second;
  if (views_.size() > limit) return 0;
  const auto id = static_cast<uint32_t>(views_.size());
  const std::string& stored = texts_.emplace_back(text);
  views_.push_back(stored);
  ids_.emplace(stored, id);
  return id;
}

}  // namespace engine
