// The window for real: `wardrounds play` under an X server of its own (Xvfb, with Mesa's software
// OpenGL), level 0 with the autopilot, screenshots read back and compared. Each picture is the
// first one taken in the state the test looks at, as the run's trace tells it (WindowRun.h), so
// a loaded machine only makes the run longer. The pictures stay in the build folder
// (window-test/ and the like) to look at.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "WindowRun.h"
#include "support/LoopbackServer.h"

namespace {
namespace fs = std::filesystem;

using window_test::Shot;
using window_test::TracedFrame;
using window_test::WindowRun;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

Picture Load(const fs::path& file) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
  if (data) p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

// Distinct colours, coarsely: a blank or single-colour frame has one or two.
size_t ColourCount(const Picture& p) {
  std::vector<bool> seen(1 << 15);
  size_t count = 0;
  for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) {
    const int key = (p.rgb[i] >> 3) << 10 | (p.rgb[i + 1] >> 3) << 5 | (p.rgb[i + 2] >> 3);
    if (!seen[key]) seen[key] = true, ++count;
  }
  return count;
}

// The share of pixels that differ between two pictures, within x0..x1 (fractions of the width).
double Difference(const Picture& a, const Picture& b, double x0 = 0.0, double x1 = 1.0) {
  size_t differ = 0, total = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
      ++total;
      if (std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) + std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 24) {
        ++differ;
      }
    }
  }
  return total ? static_cast<double>(differ) / static_cast<double>(total) : 0.0;
}

// Each test runs the game's executable in a window on its own X server.
class Window : public testing::Test {
 protected:
  void SetUp() override {
    if (!window_test::XServer::Available()) {
      GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps brings it): the window is not tested";
    }
    server_.emplace();
    ASSERT_FALSE(server_->Display().empty()) << "Xvfb did not start";
  }

  WindowRun Play(const fs::path& out, const std::vector<std::string>& arguments, const std::vector<std::string>& watch,
                 const std::vector<Shot>& shots) const {
    return window_test::PlayInWindow(*server_, out, arguments, watch, shots);
  }

 private:
  std::optional<window_test::XServer> server_;
};

fs::path FreshFolder(const std::string& name) {
  const fs::path out = fs::path(WR_BUILD_DIR) / name;
  fs::remove_all(out);
  fs::create_directories(out);
  return out;
}

void SetPreference(const fs::path& data, const std::string& key, const std::string& value) {
  const std::string command =
      "'" + std::string(WR_EXECUTABLE) + "' prefs --data-dir '" + data.string() + "' set " + key + " " + value + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(Window, PlaysLevelZeroAndScreenshotsShowGameplayThenTheCompletionPanel) {
  const fs::path out = FreshFolder("window-test");
  const fs::path late = out / "late.png";
  // Level 0: the brief at about 1 s, completion at about 4 s; the autopilot presses Next a second
  // later and the level starts again.
  const WindowRun run = Play(
      out, {"--autopilot", "--scene", "Gameplay", "--data-dir", (out / "data").string(), "--screenshot", "99:" + late.string()},
      {"HUD/MissionComplete"},
      {{"gameplay", 2.5, 3.5, [](const TracedFrame& f) { return f.Loaded("Hospital") && !f.Active("HUD/MissionComplete"); }},
       {"complete", 3.5, 9.0, [](const TracedFrame& f) { return f.Active("HUD/MissionComplete"); }}});
  ASSERT_EQ(run.status, 0) << run.Explain();
  ASSERT_TRUE(run.problems.empty()) << run.Explain();
  EXPECT_NE(run.transcript.find("Playing in a window"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("Screenshot at"), std::string::npos) << run.transcript;
  // A moment the run never reaches is reported, not passed over in silence.
  EXPECT_NE(run.transcript.find("No screenshot " + late.string() + ": the run ended before game time 99"),
            std::string::npos)
      << run.transcript;
  EXPECT_FALSE(fs::exists(late));

  const Picture a = Load(run.pictures.at("gameplay")), b = Load(run.pictures.at("complete"));
  ASSERT_EQ(a.width, 1280) << run.transcript;
  ASSERT_EQ(a.height, 720);
  ASSERT_EQ(b.width, 1280) << run.transcript;
  EXPECT_GT(ColourCount(a), 20u) << "the gameplay frame is blank";
  EXPECT_GT(ColourCount(b), 20u) << "the completion frame is blank";
  // The panels stack down the right-hand edge: the completion panel appears there.
  EXPECT_GT(Difference(a, b, 0.75, 1.0), 0.01) << "the completion panel did not appear";
}

// From the splash: the main menu, its rating prompt as a panel in the middle ("POP" is 1), and the
// level selection behind the prompt, which stays until the player answers it. The screen views go
// to a server of the test's own (the device is online: offline, the menu would show its
// no-connection message instead), and they give the window's size as the screen's.
TEST_F(Window, ShowsTheMainMenuTheRatingPromptAndTheLevelSelection) {
  const fs::path out = FreshFolder("window-flow-test");
  const fs::path data = out / "data";
  SetPreference(data, "POP", "1");
  const testing_support::LoopbackServer collector;
  const fs::path local = out / "local.yaml";
  std::ofstream(local) << "analytics:\n  endpoint: " << collector.Endpoint() << "\n";
  // The menu opens at about 8 s. The autopilot presses Play a second later, which covers the menu
  // with its loading screen; the prompt comes 2 s after the menu's first frame, and the level
  // selection loads half a second after that.
  const auto menu = [](const TracedFrame& f) { return !f.scenes.empty() && f.scenes[0] == "Main Menu"; };
  const auto prompted = [](const TracedFrame& f) { return f.analytics.count("RUR") > 0; };
  const WindowRun run = Play(
      out, {"--autopilot", "--settings", local.string(), "--data-dir", data.string()}, {"Canvas/Loading"},
      {{"menu", 8.5, 10.0, [&](const TracedFrame& f) { return menu(f) && !f.Active("Canvas/Loading") && !prompted(f); }},
       {"loading", 8.5, 11.0, [&](const TracedFrame& f) { return menu(f) && f.Active("Canvas/Loading") && !prompted(f); }},
       // Over the same loading screen, before its read-out moves: half a second.
       {"prompt", 9.8, 12.5,
        [&](const TracedFrame& f) {
          const std::string percent = f.Text("Canvas/Loading/Percent");
          return menu(f) && f.Active("Canvas/Loading") && prompted(f) && (percent.empty() || percent == "0%");
        },
        0.1},
       {"selection", 10.0, 16.0,
        [](const TracedFrame& f) { return !f.scenes.empty() && f.scenes[0] == "Level_Selection"; }}});
  ASSERT_EQ(run.status, 0) << run.Explain();
  ASSERT_TRUE(run.problems.empty()) << run.Explain();
  EXPECT_NE(run.transcript.find("Scene loaded: Level_Selection"), std::string::npos) << run.transcript;

  const Picture a = Load(run.pictures.at("menu")), b = Load(run.pictures.at("loading")),
                c = Load(run.pictures.at("prompt")), d = Load(run.pictures.at("selection"));
  for (const Picture* p : {&a, &b, &c, &d}) ASSERT_EQ(p->width, 1280) << run.transcript;
  EXPECT_GT(ColourCount(a), 20u) << "the menu frame is blank";
  EXPECT_GT(Difference(b, c, 0.35, 0.65), 0.005) << "the rating prompt did not appear in the middle";
  EXPECT_GT(Difference(c, d), 0.01) << "the level selection did not replace the menu";
  const std::vector<std::string> hits = collector.Lines();
  ASSERT_FALSE(hits.empty()) << run.transcript;
  for (const std::string& hit : hits) EXPECT_NE(hit.find("&sr=1280x720&"), std::string::npos) << hit;
}

// Level 6 opens with the nurse's first line: before it the level, then the dialogue panel with the
// line typed and the nurse's focus camera live.
TEST_F(Window, ShowsTheDialoguePanelWithItsTypedLine) {
  const fs::path out = FreshFolder("window-dialogue-test");
  const fs::path data = out / "data";
  SetPreference(data, "Activity", "6");
  const std::string line = "Good morning, doctor. The night was quiet.";
  const std::string manager = "Dialogue Manager", camera = "Camera Rig/Main Camera";
  // The line is typed a letter a frame: the fewer frames the machine runs, the later in game time
  // it is whole.
  const WindowRun run = Play(
      out, {"--autopilot", "--offline", "--scene", "Gameplay", "--data-dir", data.string()}, {manager, camera},
      {{"before", 0.3, 1.0,
        [&](const TracedFrame& f) {
          return f.Loaded("Hospital") && f.Field(manager, "DialogueManager.isDialoging") == false;
        }},
       {"line", 1.0, 10.0, [&](const TracedFrame& f) {
          return f.Field(manager, "DialogueManager.isDialoging") == true &&
                 f.Field(manager, "DialogueManager.linesLeft") == 2 && f.Field(manager, "DialogueManager.typed") == true &&
                 f.Text("HUD/Dialogue/Sentence") == line &&
                 f.Field(camera, "CameraBrain.live") == "Activities/Handover/Nurse Camera";
        }}});
  ASSERT_EQ(run.status, 0) << run.Explain();
  ASSERT_TRUE(run.problems.empty()) << run.Explain();
  EXPECT_NE(run.transcript.find("Nurse: \"" + line + "\""), std::string::npos) << run.transcript;

  const Picture a = Load(run.pictures.at("before")), b = Load(run.pictures.at("line"));
  ASSERT_EQ(a.width, 1280) << run.transcript;
  ASSERT_EQ(b.width, 1280) << run.transcript;
  EXPECT_GT(ColourCount(b), 20u) << "the dialogue frame is blank";
  EXPECT_GT(Difference(a, b), 0.01) << "the dialogue did not change the picture";
}

}  // namespace
