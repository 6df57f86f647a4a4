/*
 * Checks how service settings are registered, read from a base file, changed by an optional
 * override file and refused when wrong. The registrations at the top run before main, so the tests
 * share one fixed list of keys. Each test writes its YAML into a temporary directory and passes
 * the paths to Read, with nullopt where there is no override. The expected messages quote the
 * registered descriptions and their order, so changing a registration means changing the texts
 * below.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/content/ContentNode.h"
#include "engine/settings/ServiceSettings.h"
#include "support/WorldFixture.h"

// This test's own keys, one of each kind: nothing else in this program registers any.
REGISTER_SERVICE_SETTING("mail.collector", CollectAddress, "where reports go");
REGISTER_SERVICE_SETTING("mail.account", PropertyId, "the account reports are filed under");
REGISTER_SERVICE_SETTING("pages.help", Address, "the help page");
REGISTER_SERVICE_SETTING("pages.package", LinkForm, "this package's page");
REGISTER_SERVICE_SETTING("greeting", Text, "the first line shown");

namespace {

using engine::ServiceSettings;

// Gives each of the five registered keys a value that suits its kind. Dots in a key name are
// levels in the file: mail.collector is collector under mail.
constexpr std::string_view kComplete = R"(mail:
  collector: http://reports.example/collect
  account: XX-12-3
pages:
  help: https://help.example
  package: market://details?id={id}
greeting: Hello
)";

class SettingsTest : public ::testing::Test {
 protected:
  // Writing the same name again replaces the content, which the loop over bad overrides relies on.
  std::filesystem::path Write(const std::string& name, std::string_view text) {
    const auto path = dir_.Path() / name;
    testing_support::WriteFile(path, text);
    return path;
  }
  testing_support::TempDir dir_;
};

TEST_F(SettingsTest, KeysAreTheRegisteredOnesInOrderAndANameRegistersOnce) {
  std::vector<std::string_view> names;
  for (const auto& key : ServiceSettings::Keys()) names.push_back(key.name);
  // The registrations stand in one source file, so they run from top to bottom and that order can
  // be compared exactly.
  EXPECT_EQ(names, (std::vector<std::string_view>{"mail.collector", "mail.account", "pages.help", "pages.package", "greeting"}));
  // The name alone decides: pages.help is refused here although the kind and description differ.
  // The size check after it shows that the refused key was not added.
  EXPECT_THROW(ServiceSettings::AddKey({"pages.help", ServiceSettings::Kind::Text, "again"}), std::logic_error);
  EXPECT_EQ(ServiceSettings::Keys().size(), names.size());
}

TEST_F(SettingsTest, ACompleteFileIsReadAndAnOverrideChangesOnlyItsOwnKeys) {
  const auto base = Write("settings.yaml", kComplete);
  const ServiceSettings read = ServiceSettings::Read(base, std::nullopt);
  for (const auto& key : ServiceSettings::Keys()) EXPECT_FALSE(read.Get(key.name).empty()) << key.name;

  // Holds a single key, so mail.account must still come from the base file even though both sit
  // under mail.
  const auto override = Write("local.yaml", "mail:\n  collector: http://127.0.0.1:8080/collect\n");
  const ServiceSettings local = ServiceSettings::Read(base, override);
  EXPECT_EQ(local.Get("mail.collector"), "http://127.0.0.1:8080/collect");
  EXPECT_EQ(local.Get("mail.account"), "XX-12-3");
  EXPECT_EQ(local.Get("no.such.key"), "");
}

TEST_F(SettingsTest, BadOverridesAreRejectedWithFileLineAndWhatWasExpected) {
  const auto base = Write("settings.yaml", kComplete);
  // This must be the path the loop writes to, since each expected message begins with it.
  const std::string f = (dir_.Path() / "o.yaml").string();
  // Each text has one fault, and the number after the file name is the line of that fault: 2 for a
  // key nested under its group, 1 for greeting or a list at the top level.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"mail:\n  colector: http://a/collect\n", f + ":2: unknown setting 'mail.colector' (did you mean 'mail.collector'?)"},
      {"mail:\n  collector: https://a/collect\n",
       f + ":2: mail.collector: expected a plain http:// address whose path ends with /collect, found 'https://a/collect'"},
      {"mail:\n  collector: http://a/track\n",
       f + ":2: mail.collector: expected a plain http:// address whose path ends with /collect, found 'http://a/track'"},
      {"mail:\n  account: UA-12-x\n",
       f + ":2: mail.account: expected a property id: two capital letters, digits, digits (XX-1234-5), found 'UA-12-x'"},
      {"pages:\n  package: https://store/app\n",
       f + ":2: pages.package: expected a link with \"{id}\" where the package id goes (scheme://...{id}), found 'https://store/app'"},
      {"pages:\n  help: [a, b]\n", f + ":2: pages.help: expected text, found a list"},
      {"pages:\n  help: javascript:alert(1)\n",
       f + ":2: pages.help: expected an http:// or https:// address, found 'javascript:alert(1)'"},
      {"greeting: ''\n", f + ":1: greeting: expected a value, found ''"},
      // The groups named are those of the registered keys, in the order they first appear.
      {"- a\n", f + ":1: expected a map of settings (mail, pages, greeting)"},
  };
  for (const auto& [text, problem] : cases) {
    const auto override = Write("o.yaml", text);
    // Comparing with a list of one also checks that a fault is reported once and brings no
    // follow-on problems. The base file is complete, so nothing can be reported as missing.
    EXPECT_EQ(testing_support::ContentProblems([&] { ServiceSettings::Read(base, override); }), std::vector<std::string>{problem});
  }
}

TEST_F(SettingsTest, SettingsYamlMustHoldEveryKeyAndMissingOnesComeInRegistrationOrder) {
  const auto base = Write("settings.yaml", "pages:\n  help: https://help.example\n");
  EXPECT_EQ(testing_support::ContentProblems([&] { ServiceSettings::Read(base, std::nullopt); }),
            (std::vector<std::string>{"settings.yaml:1: setting 'mail.collector' is missing (where reports go)",
                                      "settings.yaml:1: setting 'mail.account' is missing (the account reports are filed under)",
                                      "settings.yaml:1: setting 'pages.package' is missing (this package's page)",
                                      "settings.yaml:1: setting 'greeting' is missing (the first line shown)"}));
}

}  // namespace
