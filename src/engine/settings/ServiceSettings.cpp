/*
 * Keeps a registry of the known service settings and reads their values from a base file and an
 * optional override. AddKey fills the registry, and it has to be filled before Problems or Read
 * runs, because a key that isn't registered is reported as unknown. Read checks each file with
 * Problems and then runs Collect again to store its values, so a file with a problem contributes
 * none. Collect does the work for both passes: it flattens nested maps into dotted keys and tests
 * each value against its key's kind.
 */
#include "engine/settings/ServiceSettings.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/content/ContentReader.h"
#include "engine/core/NearestNames.h"

namespace engine {
namespace {

// Filled from static initialisers, so made on first use.
std::vector<ServiceSettings::Key>& Registered() {
  // A namespace-level vector could still be unconstructed when another source file's initialiser
  // adds a key; a local static is constructed by the first call.
  static std::vector<ServiceSettings::Key> keys;
  return keys;
}

std::vector<std::string> KeyNames() {
  std::vector<std::string> names;
  for (const ServiceSettings::Key& key : Registered()) names.emplace_back(key.name);
  return names;
}

// The groups of the keys (the names before the first '.'), in the order they first appear: "a, b".
std::string GroupNames() {
  std::vector<std::string_view> groups;
  for (const ServiceSettings::Key& key : Registered()) {
    // A name without a dot is its own group, since substr then takes all of it. Keys "x.a", "y.b"
    // and "x.c" give "x, y".
    const std::string_view group = key.name.substr(0, key.name.find('.'));
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
  }
  std::string text;
  for (std::string_view group : groups) text += (text.empty() ? "" : ", ") + std::string(group);
  return text;
}

// The pointer refers into the registry's vector, so it must not be kept across an AddKey, which
// may move the keys.
const ServiceSettings::Key* FindKey(std::string_view name) {
  for (const ServiceSettings::Key& key : Registered()) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

// substr stops at the end of the text, so a text shorter than the prefix just compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool HasHost(std::string_view text, std::string_view scheme) {
  if (!StartsWith(text, scheme)) return false;
  const std::string_view rest = text.substr(scheme.size());
  return !rest.empty() && rest.front() != '/';
}

bool IsAddress(std::string_view text) { return HasHost(text, "http://") || HasHost(text, "https://"); }

bool AllDigits(std::string_view text) {
  // Without this an empty run of digits would pass, and with it a property id such as "XX--5".
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool IsPropertyId(std::string_view text) {
  // Six characters is the shortest form, "XX-1-5".
  if (text.size() < 6 || !std::isupper(static_cast<unsigned char>(text[0])) ||
      !std::isupper(static_cast<unsigned char>(text[1])) || text[2] != '-') {
    return false;
  }
  const std::string_view numbers = text.substr(3);
  const size_t hyphen = numbers.find('-');
  // For "XX-1234-5" the parts are "1234" and "5". The split is at the first hyphen, so in
  // "XX-1-2-3" the second part is "2-3" and fails the digit test.
  return hyphen != std::string_view::npos && AllDigits(numbers.substr(0, hyphen)) && AllDigits(numbers.substr(hyphen + 1));
}

bool HasSpaceOrControl(std::string_view text) {
  // Read as unsigned so that the bytes of non-ASCII UTF-8 text, 128 and up, don't turn negative
  // where char is signed and count as control characters.
  for (unsigned char c : text) {
    if (c <= ' ' || c == 127) return true;
  }
  return false;
}

// Empty when `value` suits `kind`, else what is expected.
std::string Expected(ServiceSettings::Kind kind, std::string_view value) {
  // Applies to every kind, Text included, so an empty value is never stored.
  if (value.empty()) return "a value";
  switch (kind) {
    case ServiceSettings::Kind::Text: return {};
    case ServiceSettings::Kind::Address:
      return IsAddress(value) && !HasSpaceOrControl(value) ? std::string() : "an http:// or https:// address";
    case ServiceSettings::Kind::CollectAddress: {
      const bool ok = HasHost(value, "http://") && !HasSpaceOrControl(value) && value.size() >= 8 &&
                      value.ends_with("/collect") && value.find('?') == std::string::npos;
      return ok ? std::string() : "a plain http:// address whose path ends with /collect";
    }
    case ServiceSettings::Kind::PropertyId:
      return IsPropertyId(value) ? std::string() : "a property id: two capital letters, digits, digits (XX-1234-5)";
    case ServiceSettings::Kind::LinkForm:
      return value.find("{id}") != std::string::npos && !HasSpaceOrControl(value) && value.find("://") != std::string::npos
                 ? std::string()
                 : "a link with \"{id}\" where the package id goes (scheme://...{id})";
  }
  return {};
}

}  // namespace

const std::vector<ServiceSettings::Key>& ServiceSettings::Keys() { return Registered(); }

bool ServiceSettings::AddKey(Key key) {
  // Thrown from a static initialiser, this ends the program at startup, so a name used twice shows
  // at once. The constant true result lets such an initialiser call AddKey.
  if (FindKey(key.name)) throw std::logic_error("service setting '" + std::string(key.name) + "' is registered twice");
  Registered().push_back(key);
  return true;
}

// Problems are gathered rather than thrown, and each bad entry is skipped so the rest are still
// checked. With `into` null the values are only checked.
void ServiceSettings::Collect(const ContentNode& node, const std::string& prefix, std::vector<ContentDiagnostic>& problems,
                       std::map<std::string, std::string>* into) {
  for (const auto& [name, value] : node.Entries()) {
    // The nested form "a: {b: x}" and the flat form "a.b: x" both give the key "a.b"; if a file
    // has both, the later entry wins.
    const std::string key = prefix.empty() ? std::string(name) : prefix + "." + std::string(name);
    if (value.IsMap()) {
      Collect(value, key, problems, into);
      continue;
    }
    const Key* known = FindKey(key);
    if (!known) {
      problems.push_back(value.Problem("unknown setting '" + key + "'" + DidYouMean(key, KeyNames())));
      continue;
    }
    if (!value.IsScalar()) {
      problems.push_back(value.Problem(key + ": expected text, found " + std::string(value.KindName())));
      continue;
    }
    if (const std::string expected = Expected(known->kind, value.Scalar()); !expected.empty()) {
      problems.push_back(value.Problem(key + ": expected " + expected + ", found '" + std::string(value.Scalar()) + "'"));
      continue;
    }
    if (into) (*into)[key] = std::string(value.Scalar());
  }
}

std::vector<ContentDiagnostic> ServiceSettings::Problems(const ContentNode& root, bool complete) {
  std::vector<ContentDiagnostic> problems;
  // An empty override changes nothing and is fine. An empty base falls through to the report
  // below, because it must set every key.
  if (root.IsNull() && !complete) return problems;
  if (!root.IsMap()) {
    const std::string groups = GroupNames();
    return {root.Problem("expected a map of settings" + (groups.empty() ? std::string() : " (" + groups + ")"))};
  }
  std::map<std::string, std::string> found;
  Collect(root, {}, problems, &found);
  if (complete) {
    for (const Key& key : Keys()) {
      if (!found.contains(std::string(key.name))) {
        problems.push_back(root.Problem("setting '" + std::string(key.name) + "' is missing (" + std::string(key.about) + ")"));
      }
    }
  }
  return problems;
}

ServiceSettings ServiceSettings::Read(const std::filesystem::path& base, const std::optional<std::filesystem::path>& override,
                        std::string baseName) {
  ServiceSettings settings;
  std::vector<ContentDiagnostic> problems;
  // A missing base file is no error: the settings then hold just what the override gives, without
  // the check for missing keys.
  if (std::filesystem::exists(base)) {
    const ContentDocument baseFile = ContentReader::ReadFile(base, std::move(baseName));
    const ContentNode& baseRoot = baseFile.Root();
    problems = Problems(baseRoot, true);
    if (problems.empty()) Collect(baseRoot, {}, problems, &settings.values_);
  }
  if (override) {
    const ContentDocument overrideFile = ContentReader::ReadFile(*override, override->string());
    const ContentNode& overrideRoot = overrideFile.Root();
    std::vector<ContentDiagnostic> more = Problems(overrideRoot, false);
    problems.insert(problems.end(), more.begin(), more.end());
    // A null root passes Problems but has no entries to walk, hence the map test. Values stored
    // here replace the base's under the same key. Only this file's own problems count, so a bad
    // base doesn't hide those of the override; both are thrown together below.
    if (more.empty() && overrideRoot.IsMap()) Collect(overrideRoot, {}, problems, &settings.values_);
  }
  if (!problems.empty()) throw ContentError(std::move(problems));
  return settings;
}

// An absent key gives a reference to a shared empty string instead of failing. Other references
// point into this object's map and last no longer than it does.
const std::string& ServiceSettings::Get(std::string_view key) const {
  static const std::string kNone;
  const auto it = values_.find(std::string(key));
  return it == values_.end() ? kNone : it->second;
}

}  // namespace engine
