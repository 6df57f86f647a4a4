#include "app/PrefsCommand.h"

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
    engine::SqlitePreferenceStore store(dir);
    switch (request.action) {
      case PrefsRequest::Action::List:
        for (const std::string& key : store.Keys()) std::printf("%s = %d\n", key.c_str(), store.GetInt(key));
        break;
      case PrefsRequest::Action::Get:
        WarnIfUnknown(request.key, store);
        std::printf("%d\n", store.GetInt(request.key));
        break;
      case PrefsRequest::Action::Set:
        WarnIfUnknown(request.key, store);
        store.SetInt(request.key, request.value);
        break;
      case PrefsRequest::Action::Delete:
        store.DeleteKey(request.key);
        break;
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wardrounds prefs: %s\n", e.what());
    return 1;
  }
}

}  // namespace app
