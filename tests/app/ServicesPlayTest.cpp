/*
 * Runs the play and check commands in-process on temporary folders and judges them by their exit
 * code, by the text they write to the FILE they are given and, for play, by its JSON trace. A test
 * writes its YAML first, then calls the command through Captured, which returns the text and sets
 * the code. Analytics endpoints point at a loopback port, so no hit leaves the machine. The
 * shipped settings are read by a relative path, so the working directory must be the one that
 * holds the content folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CheckCommand.h"
#include "app/PlayCommand.h"
#include "support/WorldFixture.h"
#include "CapturedOutput.h"

namespace {

using testing_support::Captured;
using testing_support::TempDir;
using testing_support::WriteFile;

// A file that cannot be opened gives an empty string here, not an error. The menu content would
// then get empty settings, and the replace in the check test would throw.
std::string ShippedSettings() {
  std::ifstream in("content/settings.yaml");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A content folder whose first scene reports two screens as it starts.
void WriteMenuContent(const std::filesystem::path& root) {
  WriteFile(root / "game.yaml", "firstScene: Menu\n");
  WriteFile(root / "settings.yaml", ShippedSettings());
  // Both calls run as the scene comes up, which is why their hits are expected at time 0.000. The
  // second argument contains an equals sign and must still arrive as one string.
  WriteFile(root / "scenes/Menu.yaml", R"(objects:
  - name: Analytics
    components: [GoogleAnalytics: {}]
  - name: Menu
    components:
      - WhenEnable:
          WhenEnableEvent:
            - {target: Analytics, call: GoogleAnalytics.LogScreen, arg: Main Menu}
            - {target: Analytics, call: GoogleAnalytics.LogScreen, arg: Level_Selected = 3}
)");
}

TEST(PlayCommand, TheTranscriptListsEveryAnalyticsHitAndSettingsComeFromTheOverride) {
  TempDir content, data;
  WriteMenuContent(content.Path());
  // Nothing listens on port 1: the hits are refused, which the run never waits for.
  WriteFile(data.Path() / "local.yaml", "analytics:\n  endpoint: http://127.0.0.1:1/collect\n");
  app::PlayOptions options;
  options.headless = true;
  options.seconds = 1;
  options.contentDir = content.Path().string();
  options.dataDir = data.Path().string();
  options.settingsFile = (data.Path() / "local.yaml").string();
  options.traceFile = (data.Path() / "trace.jsonl").string();
  // -1 is neither of the codes the tests expect, so a code that was never set cannot pass for a
  // result.
  int code = -1;
  const std::string transcript = Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  EXPECT_EQ(code, 0) << transcript;
  std::ifstream traceFile(options.traceFile);
  std::stringstream trace;
  trace << traceFile.rdbuf();
  // The fragment ends in the closing brace, so it matches only when title directly follows event
  // and is the last field of its line.
  EXPECT_NE(trace.str().find(R"("event":"analytics","title":"Level_Selected = 3"})"), std::string::npos) << trace.str();
  EXPECT_NE(transcript.find("[    0.000] Analytics hit: Main Menu (Analytics:GoogleAnalytics)"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("[    0.000] Analytics hit: Level_Selected = 3 (Analytics:GoogleAnalytics)"), std::string::npos)
      << transcript;
}

// The shipped main menu: its in-house ads allow pop-ups, so the rating prompt comes 2 s in; the
// addresses Rate, More Games and Privacy open are in the transcript and the trace.
TEST(PlayCommand, TheMainMenuAllowsTheRatingPromptAndTheAddressesItsButtonsOpenAreReported) {
  TempDir data;
  WriteFile(data.Path() / "local.yaml", "analytics:\n  endpoint: http://127.0.0.1:1/collect\n");
  WriteFile(data.Path() / "clicks.yaml",
            "- {at: 9.0, click: Canvas/Rate}\n- {at: 9.1, click: Canvas/More Games}\n- {at: 9.2, click: Canvas/Privacy}\n");
  app::PlayOptions options;
  // The last click is at 9.2 s and the dialog is expected at 10.033 s; a run much shorter than 11
  // s would end before the dialog's line is written.
  options.seconds = 11;
  options.dataDir = data.Path().string();
  options.settingsFile = (data.Path() / "local.yaml").string();
  options.inputFile = (data.Path() / "clicks.yaml").string();
  options.traceFile = (data.Path() / "trace.jsonl").string();
  int code = -1;
  const std::string transcript = Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  ASSERT_EQ(code, 0) << transcript;
  const std::string store = "https://play.google.com/store/apps/details?id=com.wardrounds.game";
  // The space after RU matters: without it that entry would also match the RUR hit.
  testing_support::ExpectInOrder(transcript, {"Scene loaded: Main Menu", "Preference \"POP\" = 1",
                                              "[    9.000] Opened: " + store, "Analytics hit: RU ",
                                              "[    9.100] Opened: https://wardrounds.example/more-games",
                                              "[    9.200] Opened: https://wardrounds.example/privacy",
                                              "[   10.033] Dialog opened: \"Like this game?\"", "Analytics hit: RUR"});
  std::ifstream traceFile(options.traceFile);
  std::vector<std::string> opened;
  for (std::string line; std::getline(traceFile, line);) {
    // The search text includes both quotes, so it passes over the value url_open and finds the url
    // key. Cutting there drops the fields before it and leaves text that can be compared exactly.
    if (line.find(R"("event":"url_open")") != std::string::npos) opened.push_back(line.substr(line.find(R"("url")")));
  }
  // Whole vectors are compared, so a missing, extra or reordered address fails.
  EXPECT_EQ(opened, (std::vector<std::string>{R"("url":")" + store + "\"}",
                                              R"("url":"https://wardrounds.example/more-games"})",
                                              R"("url":"https://wardrounds.example/privacy"})"}));
}

TEST(PlayCommand, ABadSettingsOverrideStopsTheRunBeforeAnyScene) {
  TempDir content, data;
  WriteMenuContent(content.Path());
  const std::string local = (data.Path() / "local.yaml").string();
  // The endpoint is the one the other runs accept, so what is refused is the second key, which
  // differs from the shipped propertyId in the case of its last letter.
  WriteFile(local, "analytics:\n  endpoint: http://127.0.0.1:1/collect\n  propertyID: UA-1-1\n");
  app::PlayOptions options;
  options.headless = true;
  options.contentDir = content.Path().string();
  options.dataDir = data.Path().string();
  options.settingsFile = local;
  int code = -1;
  const std::string transcript = Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(transcript.find("Scene loaded"), std::string::npos) << transcript;
}

TEST(CheckCommand, ReportsBadSettingsWithFileAndLine) {
  TempDir content;
  WriteFile(content.Path() / "game.yaml", "firstScene: Menu\n");
  WriteFile(content.Path() / "scenes/Menu.yaml", "objects: []\n");
  std::string settings = ShippedSettings();
  // 24 is the length of the replaced text: 12 for the key with its colon and space, 12 for the id.
  // The new text has no line break, so line numbers stay those of the shipped file. If the shipped
  // id changes, find gives npos and replace throws std::out_of_range.
  settings.replace(settings.find("propertyId: UA-0000000-1"), 24, "propertyId: 12345");
  WriteFile(content.Path() / "settings.yaml", settings);
  int code = -1;
  const std::string report = Captured([&](std::FILE* out) { return app::Check(content.Path(), out); }, code);
  EXPECT_EQ(code, 1);
  const std::string file = (content.Path() / "settings.yaml").lexically_normal().string();
  // 8 is the line of propertyId in the shipped settings; adding or removing a line above it there
  // means changing this number.
  EXPECT_NE(report.find(file + ":8: analytics.propertyId: expected a property id"), std::string::npos) << report;
}

}  // namespace
