#include "app/PrefsCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>

#include "engine/files/DataDirectory.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace app {
namespace {

struct PrefsOptions {
  std::string dataDir;
  std::string key;
  int value = 0;
};

template <class F>
void WithStore(const PrefsOptions& options, F&& body) {
  try {
    const auto dir = engine::DataDirectory::Resolve(
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir));
    engine::SqlitePreferenceStore store(dir);
    body(store);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wardrounds prefs: %s\n", e.what());
    throw CLI::RuntimeError(1);
  }
}

}  // namespace

void AddPrefsCommand(CLI::App& app) {
  auto options = std::make_shared<PrefsOptions>();
  CLI::App* prefs = app.add_subcommand("prefs", "List and set preference keys");
  prefs->add_option("--data-dir", options->dataDir, "Persistent-data directory (default: $XDG_DATA_HOME/wardrounds)");
  prefs->require_subcommand(0, 1);

  CLI::App* list = prefs->add_subcommand("list", "Every key with its value (the default)");
  auto listAll = [options] {
    WithStore(*options, [](engine::PreferenceStore& store) {
      for (const std::string& key : store.Keys()) std::printf("%s = %d\n", key.c_str(), store.GetInt(key));
    });
  };
  list->callback(listAll);

  CLI::App* get = prefs->add_subcommand("get", "One key's value (0 when never written)");
  get->add_option("key", options->key)->required();
  get->callback([options] { WithStore(*options, [&](engine::PreferenceStore& s) { std::printf("%d\n", s.GetInt(options->key)); }); });

  CLI::App* set = prefs->add_subcommand("set", "Write a key");
  set->add_option("key", options->key)->required();
  set->add_option("value", options->value)->required();
  set->callback([options] { WithStore(*options, [&](engine::PreferenceStore& s) { s.SetInt(options->key, options->value); }); });

  CLI::App* del = prefs->add_subcommand("delete", "Remove a key");
  del->add_option("key", options->key)->required();
  del->callback([options] { WithStore(*options, [&](engine::PreferenceStore& s) { s.DeleteKey(options->key); }); });

  prefs->callback([prefs, listAll] {
    if (prefs->get_subcommands().empty()) listAll();
  });
}

}  // namespace app
