/*
 * Checks the service settings against the shipped settings file and small files written for each
 * test. A read takes a base file and an optional override, which replaces single keys and leaves
 * the rest. Problems come back as exact messages, so a change to their wording, line numbers or
 * order fails here. The shipped file is opened by a relative path, so the tests must run from the
 * directory that holds content.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/ContentNode.h"
#include "engine/content/ContentReader.h"
#include "engine/settings/ServiceSettings.h"
#include "support/WorldFixture.h"

namespace {

using engine::ServiceSettings;

// The keys the game registers, checked over the shipped settings.yaml.
class GameSettingsTest : public ::testing::Test {
 protected:
  // Writes into this test's own temporary directory. Using a name again replaces the earlier file,
  // as the loop over bad overrides does.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = dir_.Path() / name;
    testing_support::WriteFile(path, text);
    return path;
  }
  testing_support::TempDir dir_;
};

TEST_F(GameSettingsTest, TheShippedFileHoldsEveryKeyAndAnOverrideChangesOnlyItsOwn) {
  // nullopt means that there is no override file.
  const ServiceSettings shipped = ServiceSettings::Read("content/settings.yaml", std::nullopt);
  for (const auto& key : ServiceSettings::Keys()) EXPECT_FALSE(shipped.Get(key.name).empty()) << key.name;

  const auto override = Write("local.yaml", "analytics:\n  endpoint: http://127.0.0.1:8080/collect\n");
  const ServiceSettings local = ServiceSettings::Read("content/settings.yaml", override);
  EXPECT_EQ(local.Get("analytics.endpoint"), "http://127.0.0.1:8080/collect");
  // The override names only the endpoint, so its sibling in the same group must keep the shipped
  // value.
  EXPECT_EQ(local.Get("analytics.propertyId"), shipped.Get("analytics.propertyId"));
}

TEST_F(GameSettingsTest, BadOverridesAreRejectedWithFileLineAndWhatWasExpected) {
  // Messages about an override begin with its full path, so the expected texts are built from the
  // temporary directory.
  const std::string f = (dir_.Path() / "o.yaml").string();
  // Each text holds a single mistake. The line number is that of the bad value: 2 for a key inside
  // a group, 1 when the whole document has the wrong shape.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"analytics:\n  endpont: http://a/collect\n", f + ":2: unknown setting 'analytics.endpont' (did you mean 'analytics.endpoint'?)"},
      {"analytics:\n  endpoint: https://a/collect\n",
       f + ":2: analytics.endpoint: expected a plain http:// address whose path ends with /collect, found 'https://a/collect'"},
      {"analytics:\n  propertyId: UA-12-x\n",
       f + ":2: analytics.propertyId: expected a property id: two capital letters, digits, digits (XX-1234-5), found 'UA-12-x'"},
      {"store:\n  page: https://store/app\n",
       f + ":2: store.page: expected a link with \"{id}\" where the package id goes (scheme://...{id}), found 'https://store/app'"},
      {"links:\n  moreGames: javascript:alert(1)\n",
       f + ":2: links.moreGames: expected an http:// or https:// address, found 'javascript:alert(1)'"},
      {"- a\n", f + ":1: expected a map of settings (analytics, ads, links, store)"},
  };
  for (const auto& [text, problem] : cases) {
    const auto override = Write("o.yaml", text);
    // Comparing with a list of one also proves that the mistake causes no further messages.
    EXPECT_EQ(testing_support::ContentProblems([&] { ServiceSettings::Read("content/settings.yaml", override); }), std::vector<std::string>{problem});
  }
}

// `check` reports missing keys in registration order: the order the shipped file lists them.
TEST_F(GameSettingsTest, TheShippedFileListsTheRegisteredKeysInTheirOrder) {
  const engine::ContentDocument shipped = engine::ContentReader::ReadFile("content/settings.yaml");
  std::vector<std::string> listed;
  for (const auto& [group, keys] : shipped.Root().Entries()) {
    // Joins group and key with a dot, the form in which keys are registered.
    for (const auto& [name, value] : keys.Entries()) listed.push_back(std::string(group) + "." + std::string(name));
  }
  std::vector<std::string> registered;
  for (const auto& key : ServiceSettings::Keys()) registered.emplace_back(key.name);
  // Vector equality compares position by position, so an extra, missing or moved key fails.
  EXPECT_EQ(registered, listed);

  // Only the endpoint is given, so each of the other registered keys must be reported once.
  const auto base = Write("settings.yaml", "analytics:\n  endpoint: http://a/collect\n");
  const auto problems = testing_support::ContentProblems([&] { ServiceSettings::Read(base, std::nullopt); });
  ASSERT_EQ(problems.size(), ServiceSettings::Keys().size() - 1);
  EXPECT_EQ(problems[0], "settings.yaml:1: setting 'analytics.propertyId' is missing (the analytics property of the default store flavour)");
}

}  // namespace
