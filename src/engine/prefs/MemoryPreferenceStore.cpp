/*
 * Backs the storage hooks with an ordered map held in the object, so keys list in byte order.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

std::optional<int64_t> MemoryPreferenceStore::Load(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryPreferenceStore::Store(std::string_view key, int value) {
  // The map's transparent comparator looks up a string_view directly; a std::string is built only
  // when the key is new.
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

void MemoryPreferenceStore::Erase(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

std::vector<std::string> MemoryPreferenceStore::LoadKeys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

}  // namespace engine
