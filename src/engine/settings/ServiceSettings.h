#pragma once
// ServiceSettings: the per-build values of the services (addresses, ids, keys, link forms), by dotted
// key. They live in <content>/settings.yaml as nested maps of text:
//
//   mail:
//     server: https://mail.example   # key "mail.server"
//
// The engine knows no key: whoever reads one registers it (name, kind, what it is for) with
// REGISTER_SERVICE_SETTING, next to the code that reads it, the way lint rules register. The keys
// are the process's, like the registries of types.
//
// A run may name an override file that changes some keys, one by one; every other key keeps the
// value of settings.yaml. Both files may hold only registered keys, and a settings.yaml must hold
// every one; each value is checked against its key's kind (an address, a property id, a link form
// with "{id}"). Problems are reported as "file:line: message", all of them at once. No value is
// built into the code: a World without settings answers "" for every key.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentNode.h"

namespace engine {

class ServiceSettings {
 public:
  enum class Kind {
    Text,           // any text, not empty
    Address,        // http:// or https:// followed by a host
    CollectAddress, // plain http:// with the path ending "/collect"
    PropertyId,     // two capital letters, a hyphen, digits, a hyphen, digits ("XX-123-4")
    LinkForm,       // an address with "{id}" where the package id goes
  };
  struct Key {
    std::string_view name;
    Kind kind;
    std::string_view about;
  };
  // Every registered key, in the order registered: one file's keys in the order written (between
  // files the order is the linker's, so a group's keys are best registered from one file). Missing
  // keys are reported in this order, and a file that is not a map is told the groups (the names
  // before the first '.') in the order they first appear.
  static const std::vector<Key>& Keys();
  // Registers `key`; `name` and `about` must last as long as the process (literals). A name registered
  // twice is a programming error: std::logic_error. Returns true, for static registration.
  static bool AddKey(Key key);

  ServiceSettings() = default;

  // settings.yaml, then the override file if given. Throws ContentError; `baseName` and the
  // override's path are the file names shown. A content folder without settings.yaml (a test's,
  // a designer's scratch folder) has no settings: the services say so as they are used.
  static ServiceSettings Read(const std::filesystem::path& base, const std::optional<std::filesystem::path>& override,
                       std::string baseName = "settings.yaml");
  // The problems of one file as "file:line: message" (for `check`); `complete` asks for every key.
  static std::vector<ContentDiagnostic> Problems(const ContentNode& root, bool complete);

  // "" when the key is not set.
  const std::string& Get(std::string_view key) const;
  bool Has(std::string_view key) const { return values_.contains(std::string(key)); }
  void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

 private:
  static void Collect(const ContentNode& node, const std::string& prefix, std::vector<ContentDiagnostic>& problems,
                      std::map<std::string, std::string>* into);
  std::map<std::string, std::string> values_;
};

}  // namespace engine

// Registers a setting: REGISTER_SERVICE_SETTING("mail.server", Address, "the outgoing mail server");
// the kind is one of ServiceSettings::Kind. Place it in the .cpp that reads the key.
#define REGISTER_SERVICE_SETTING(name, kind, about)                                    \
  [[maybe_unused]] static const bool WR_SERVICE_SETTING_NAME(__LINE__) =               \
      ::engine::ServiceSettings::AddKey({name, ::engine::ServiceSettings::Kind::kind, about})
#define WR_SERVICE_SETTING_NAME(line) WR_SERVICE_SETTING_NAME_INNER(line)
#define WR_SERVICE_SETTING_NAME_INNER(line) kServiceSetting_##line
