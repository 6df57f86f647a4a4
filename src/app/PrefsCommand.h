#pragma once
// `wardrounds prefs [--data-dir DIR] [list | get KEY | set KEY VALUE [--force] | delete KEY]`:
// reads and edits the preference store. Failures and warnings (a damaged store set aside, a row
// the game cannot read) print to stderr and make the exit code 1; the rest of a listing still
// prints. Only `set` creates the store (and its directory); reading a store that is not there
// creates nothing. `set` of a key the game never reads is refused, naming the keys it reads,
// unless `force`.

#include <string>

namespace app {

struct PrefsRequest {
  enum class Action { List, Get, Set, Delete };
  Action action = Action::List;
  std::string dataDir;  // empty: $XDG_DATA_HOME/wardrounds
  std::string key;
  int value = 0;
  bool force = false;  // set: write a key the game never reads
};

int Prefs(const PrefsRequest& request);

}  // namespace app
