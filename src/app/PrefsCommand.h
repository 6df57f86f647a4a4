#pragma once
// `wardrounds prefs [--data-dir DIR] [list | get KEY | set KEY VALUE | delete KEY]`: reads and
// edits the preference store. Failures and warnings (a damaged store set aside, a row the game
// cannot read) print to stderr and make the exit code 1; the rest of a listing still prints.

#include <string>

namespace app {

struct PrefsRequest {
  enum class Action { List, Get, Set, Delete };
  Action action = Action::List;
  std::string dataDir;  // empty: $XDG_DATA_HOME/wardrounds
  std::string key;
  int value = 0;
};

int Prefs(const PrefsRequest& request);

}  // namespace app
