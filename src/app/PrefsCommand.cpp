#include "app/PrefsCommand.h"

#include <climits>
#include <cstdio>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/DataDirectory.h"
#include "engine/core/NearestNames.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/progress/PrefKeys.h"

namespace app {
namespace {

// Keys are outside input: one key per line, whatever bytes it holds.
std::string Printable(std::string_view key) {
  std::string out;
  for (unsigned char c : key) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

// A row the game cannot read is reported and the listing goes on.
bool List(const engine::PreferenceStore& store) {
  bool complete = true;
  const std::vector<std::string> keys = store.Keys();
  if (keys.empty()) std::fprintf(stderr, "wardrounds prefs: no keys stored yet\n");
  for (const std::string& key : keys) {
    const std::optional<int64_t> value = store.StoredValue(key);
    if (!value) continue;  // deleted meanwhile
    if (*value < INT_MIN || *value > INT_MAX) {
      std::fprintf(stderr, "wardrounds prefs: key %s holds %lld, which is not a 32-bit integer (the game reads its default)\n",
                   Printable(key).c_str(), static_cast<long long>(*value));
      complete = false;
      continue;
    }
    std::printf("%s = %lld\n", Printable(key).c_str(), static_cast<long long>(*value));
  }
  return complete;
}

// A key neither the game uses nor the store holds is likely a typo: it is still read or written,
// but the nearest known keys are named on stderr.
void WarnIfUnknown(const std::string& key, const engine::SqlitePreferenceStore& store) {
  std::vector<std::string> known;
  for (const game::PrefKey& k : game::PrefKeys::kAll) known.emplace_back(k.name);
  for (const std::string& k : store.Keys()) known.push_back(k);
  if (std::find(known.begin(), known.end(), key) != known.end()) return;
  const std::string suggestion = engine::DidYouMean(key, known);
  if (!suggestion.empty()) std::fprintf(stderr, "wardrounds prefs: unknown key '%s'%s\n", key.c_str(), suggestion.c_str());
}

}  // namespace

int Prefs(const PrefsRequest& request) {
  try {
    const auto dir = engine::DataDirectory::Resolve(
        request.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(request.dataDir));
    bool warned = false;
    engine::SqlitePreferenceStore store(dir, [&warned](std::string_view warning) {
      std::fprintf(stderr, "wardrounds prefs: %.*s\n", static_cast<int>(warning.size()), warning.data());
      warned = true;
    });
    bool done = true;
    switch (request.action) {
      case PrefsRequest::Action::List:
        done = List(store);
        break;
      case PrefsRequest::Action::Get:
        WarnIfUnknown(request.key, store);
        std::printf("%d\n", store.GetInt(request.key));
        break;
      case PrefsRequest::Action::Set:
        WarnIfUnknown(request.key, store);
        done = store.SetInt(request.key, request.value);
        break;
      case PrefsRequest::Action::Delete:
        done = store.DeleteKey(request.key);
        break;
    }
    return done && !warned ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wardrounds prefs: %s\n", e.what());
    return 1;
  }
}

}  // namespace app
