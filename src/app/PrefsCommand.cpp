/*
 * Carries out one list, get, set or delete request on the preference store and reports the outcome
 * as an exit code. A set of a key the game does not read is turned away before anything is opened,
 * and the other actions first look whether the store file exists, so that they do not create one.
 * Past those two gates the store is opened and the action runs. Values and listings go to stdout,
 * notes and failures to stderr.
 */
#include "app/PrefsCommand.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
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
  // Control bytes become escapes, so a key holding a newline still prints on one line; byte 0x01
  // comes out as \x01. The backslash is doubled so that a real one cannot be mistaken for the
  // start of an escape. Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable; the loop
  // variable is unsigned because a signed char would make them negative and send them into the c <
  // 0x20 branch.
  std::string out;
  for (unsigned char c : key) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          // Exactly a backslash, an x, two hex digits and the terminating zero.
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
    // The store hands out 64-bit values while the game reads an int: 2147483647 is listed,
    // 2147483648 is reported instead and turns the result to false, which Prefs makes exit code 1.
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

std::vector<std::string> GameKeys() {
  std::vector<std::string> keys;
  for (const game::PrefKey& k : game::PrefKeys::kAll) keys.emplace_back(k.name);
  return keys;
}

bool IsGameKey(const std::string& key) {
  const std::vector<std::string> keys = GameKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A key neither the game uses nor the store holds is likely a typo: it is still read, but the
// nearest known keys are named on stderr.
void WarnIfUnknown(const std::string& key, const std::vector<std::string>& storedKeys) {
  // Stored keys count as known too, so reading back a key written with --force gives no warning. A
  // key with no near match passes silently, because the message is printed only when there is a
  // suggestion.
  std::vector<std::string> known = GameKeys();
  known.insert(known.end(), storedKeys.begin(), storedKeys.end());
  if (std::find(known.begin(), known.end(), key) != known.end()) return;
  const std::string suggestion = engine::DidYouMean(key, known);
  if (!suggestion.empty()) std::fprintf(stderr, "wardrounds prefs: unknown key '%s'%s\n", key.c_str(), suggestion.c_str());
}

// Writing a key the game never reads changes nothing in play, so it takes --force.
bool RefuseUnread(const PrefsRequest& request) {
  // True means refused, with the message already printed, so the caller only has to return its
  // exit code.
  if (request.force || IsGameKey(request.key)) return false;
  std::string keys;
  for (const std::string& k : GameKeys()) keys += (keys.empty() ? "" : ", ") + k;
  std::fprintf(stderr, "wardrounds prefs: the game never reads key '%s'%s; it reads: %s. Nothing written; use --force to write it anyway\n",
               Printable(request.key).c_str(), engine::DidYouMean(request.key, GameKeys()).c_str(), keys.c_str());
  return true;
}

// Reading a store that is not there: what it would say, without creating the store or its folder.
int ReadMissing(const PrefsRequest& request, const std::filesystem::path& file) {
  // Each action ends with exit code 0, since an absent store is not a failure. Get still prints a
  // value line on stdout. Set is listed only to complete the switch: Prefs does not come here for
  // it.
  switch (request.action) {
    case PrefsRequest::Action::List:
      std::fprintf(stderr, "wardrounds prefs: no keys stored yet (no store at %s)\n", file.string().c_str());
      break;
    case PrefsRequest::Action::Get:
      WarnIfUnknown(request.key, {});
      std::printf("0\n");
      break;
    case PrefsRequest::Action::Delete:
      std::fprintf(stderr, "wardrounds prefs: nothing to delete (no store at %s)\n", file.string().c_str());
      break;
    case PrefsRequest::Action::Set: break;
  }
  return 0;
}

}  // namespace

int Prefs(const PrefsRequest& request) {
  try {
    const std::optional<std::filesystem::path> chosen =
        request.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(request.dataDir);
    // Comes before Resolve and the opening of the store, so a refused set leaves the disk as it
    // was.
    if (request.action == PrefsRequest::Action::Set && RefuseUnread(request)) return 1;
    if (request.action != PrefsRequest::Action::Set) {
      const std::filesystem::path file =
          engine::DataDirectory::Locate(chosen, std::getenv("XDG_DATA_HOME"), std::getenv("HOME")) /
          engine::SqlitePreferenceStore::kFileName;
      std::error_code ec;
      if (!std::filesystem::exists(file, ec)) return ReadMissing(request, file);
    }
    const auto dir = engine::DataDirectory::Resolve(chosen);
    bool warned = false;
    // The callback keeps a reference to warned, which is therefore declared before the store and
    // outlives it. A string_view need not end in a zero byte, hence the printing by explicit
    // length.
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
        WarnIfUnknown(request.key, store.Keys());
        std::printf("%d\n", store.GetInt(request.key));
        break;
      case PrefsRequest::Action::Set:
        done = store.SetInt(request.key, request.value);
        break;
      case PrefsRequest::Action::Delete:
        done = store.DeleteKey(request.key);
        break;
    }
    // Both must hold: a get that printed its value still exits with 1 if the store gave a warning
    // along the way.
    return done && !warned ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wardrounds prefs: %s\n", e.what());
    return 1;
  }
}

}  // namespace app
