/*
 * Sends each public call to the virtual storage hooks until one throws Error, and from then on to
 * an in-memory map. Whether memory_ holds a value is the switch between the two. A call whose hook
 * fails carries on below its catch block, so it is still applied, to the values copied out of the
 * storage.
 */
#include "engine/prefs/PreferenceStore.h"

#include <cstdio>
#include <limits>

namespace engine {
namespace {
bool FitsInt(int64_t value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}
}  // namespace

std::optional<int64_t> PreferenceStore::StoredValue(std::string_view key) const {
  if (!memory_) {
    try {
      return Load(key);
    } catch (const Error& failure) {
      // FallBack returns with memory_ set, so the lookup below can dereference it.
      FallBack(failure);
    }
  }
  auto it = memory_->find(key);
  if (it == memory_->end()) return std::nullopt;
  return it->second;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const std::optional<int64_t> stored = StoredValue(key);
  if (!stored) return defaultValue;
  if (FitsInt(*stored)) return static_cast<int>(*stored);
  // The insertion succeeds only the first time, so a key holding 3000000000 warns once but reads
  // as the default on every call.
  if (reportedValues_.emplace(key).second) {
    Warn("preference key " + Quoted(key) + " holds " + std::to_string(*stored) +
         ", which is not a 32-bit integer; it reads as its default, " + std::to_string(defaultValue));
  }
  return defaultValue;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  if (!memory_) {
    try {
      Store(key, value);
      return true;
    } catch (const Error& failure) {
      FallBack(failure);
    }
  }
  (*memory_)[std::string(key)] = value;
  return false;
}

bool PreferenceStore::HasKey(std::string_view key) const { return StoredValue(key).has_value(); }

bool PreferenceStore::DeleteKey(std::string_view key) {
  if (!memory_) {
    try {
      Erase(key);
      return true;
    } catch (const Error& failure) {
      FallBack(failure);
    }
  }
  // The copy may still hold the key, because the failed erase can leave it readable.
  if (auto it = memory_->find(key); it != memory_->end()) memory_->erase(it);
  return false;
}

bool PreferenceStore::DeleteAll() {
  if (!memory_) {
    try {
      EraseAll();
      return true;
    } catch (const Error& failure) {
      FallBack(failure);
    }
  }
  memory_->clear();
  return false;
}

std::vector<std::string> PreferenceStore::Keys() const {
  if (!memory_) {
    try {
      return LoadKeys();
    } catch (const Error& failure) {
      FallBack(failure);
    }
  }
  std::vector<std::string> keys;
  keys.reserve(memory_->size());
  for (const auto& [key, value] : *memory_) keys.push_back(key);
  return keys;
}

// Whatever can still be read comes along; a value outside 32 bits stays behind and so reads as
// the default, as it would have from the storage.
void PreferenceStore::FallBack(const Error& failure) const {
  Values values;
  try {
    // The hooks are called directly: memory_ is still empty here, so a second failure inside
    // StoredValue would start FallBack again.
    for (const std::string& key : LoadKeys()) {
      const std::optional<int64_t> stored = Load(key);
      if (stored && FitsInt(*stored)) values.emplace(key, static_cast<int>(*stored));
    }
  } catch (const Error&) {
    // Keep what was read before the storage gave out.
  }
  KeepInMemory(std::move(values), failure.what());
}

void PreferenceStore::KeepInMemory(Values values, std::string_view why) const {
  // Set before warning, so a sink that calls back into the store already finds it in memory.
  memory_ = std::move(values);
  Warn(std::string(why) + "; preferences are kept in memory from now on, and changes will not be kept after this run");
}

// Keys are outside input: a newline or quote in one must not break the line it is shown in.
std::string PreferenceStore::Quoted(std::string_view key) {
  std::string out = "\"";
  // Unsigned, so UTF-8 bytes from 0x80 up do not compare as negative and pass through unescaped.
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      // Room for four characters and the terminator: a newline becomes \x0a.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void PreferenceStore::Warn(std::string_view message) const {
  if (warn_) warn_(message);
}

}  // namespace engine
