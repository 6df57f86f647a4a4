#include "app/PrefsCommand.h"

#include <cstdio>
#include <optional>

#include "engine/files/DataDirectory.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace app {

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
        std::printf("%d\n", store.GetInt(request.key));
        break;
      case PrefsRequest::Action::Set:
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
