#pragma once
// `wardrounds prefs [--data-dir DIR] [list | get KEY | set KEY VALUE | delete KEY]`: reads and
// edits the preference store.

namespace CLI {
class App;
}

namespace app {

void AddPrefsCommand(CLI::App& app);

}  // namespace app
