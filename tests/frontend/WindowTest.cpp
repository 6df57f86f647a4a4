// The window for real: `wardrounds play` under an X server of its own (Xvfb, with Mesa's software
// OpenGL), level 0 with the autopilot, screenshots at set moments read back and compared. The
// screenshots stay in the build folder (window-test/) to look at.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

std::string FindXvfb() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const fs::path candidate = fs::path(dir) / "Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// An X server on a display number it picks itself, stopped with the object.
class XServer {
 public:
  explicit XServer(const std::string& program) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(pipeFds[0]);
      const int devNull = open("/dev/null", O_WRONLY);
      dup2(devNull, STDOUT_FILENO);  // ctest waits on its pipes until every holder is gone
      dup2(devNull, STDERR_FILENO);
      const std::string fd = std::to_string(pipeFds[1]);
      execl(program.c_str(), program.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
            "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[1]);
    char buffer[32] = {};
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer - 1);  // the number, once it listens
    close(pipeFds[0]);
    if (n > 0) display_ = ":" + std::string(buffer, static_cast<size_t>(n - (buffer[n - 1] == '\n' ? 1 : 0)));
  }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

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

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test runs the game's executable in a window on its own X server.
class Window : public testing::Test {
 protected:
  void SetUp() override {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps brings it): the window is not tested";
    server_.emplace(xvfb);
    ASSERT_FALSE(server_->Display().empty()) << "Xvfb did not start";
  }

  // Plays with `arguments` in the window, writing the transcript to `out`/transcript.txt;
  // returns the exit status.
  int RunInWindow(const fs::path& out, const std::string& arguments) const {
    const std::string command = "DISPLAY=" + server_->Display() +
                                " LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 '" + std::string(WR_EXECUTABLE) +
                                "' " + arguments + " > '" + (out / "transcript.txt").string() + "' 2>&1";
    return std::system(command.c_str());
  }

 private:
  std::optional<XServer> server_;
};

fs::path FreshFolder(const std::string& name) {
  const fs::path out = fs::path(WR_BUILD_DIR) / name;
  fs::remove_all(out);
  fs::create_directories(out);
  return out;
}

TEST_F(Window, PlaysLevelZeroAndScreenshotsShowGameplayThenTheCompletionPanel) {

  const fs::path out = FreshFolder("window-test");
  const fs::path gameplay = out / "gameplay.png", complete = out / "complete.png", late = out / "late.png";
  // Level 0: the brief at about 1 s, completion at about 4 s; the autopilot presses Next a second
  // later and the level starts again.
  const int status = RunInWindow(out,
                                 "play --autopilot --scene Gameplay --seconds 6 --data-dir '" + (out / "data").string() +
                                     "' --screenshot 2.5:'" + gameplay.string() + "' --screenshot 4.6:'" +
                                     complete.string() + "' --screenshot 99:'" + late.string() + "'");
  const std::string transcript = ReadAll(out / "transcript.txt");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_NE(transcript.find("Playing in a window"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Screenshot at"), std::string::npos) << transcript;
  // A moment the run never reaches is reported, not passed over in silence.
  EXPECT_NE(transcript.find("No screenshot " + late.string() + ": the run ended before game time 99"),
            std::string::npos)
      << transcript;
  EXPECT_FALSE(fs::exists(late));

  const Picture a = Load(gameplay), b = Load(complete);
  ASSERT_EQ(a.width, 1280) << transcript;
  ASSERT_EQ(a.height, 720);
  ASSERT_EQ(b.width, 1280) << transcript;
  EXPECT_GT(ColourCount(a), 20u) << "the gameplay frame is blank";
  EXPECT_GT(ColourCount(b), 20u) << "the completion frame is blank";
  // The panels stack down the right-hand edge: the completion panel appears there.
  EXPECT_GT(Difference(a, b, 0.75, 1.0), 0.01) << "the completion panel did not appear";
}

// From the splash: the main menu, its rating prompt as a panel in the middle ("POP" is 1), and the
// level selection behind the prompt, which stays until the player answers it.
TEST_F(Window, ShowsTheMainMenuTheRatingPromptAndTheLevelSelection) {

  const fs::path out = FreshFolder("window-flow-test");
  const std::string data = (out / "data").string();
  ASSERT_EQ(std::system(("'" + std::string(WR_EXECUTABLE) + "' prefs --data-dir '" + data + "' set POP 1 > /dev/null").c_str()), 0);
  const fs::path menu = out / "menu.png", prompt = out / "prompt.png", selection = out / "selection.png";
  // The menu at 8 s, the prompt 2 s after its first frame, the level selection at about 10.6 s.
  const int status = RunInWindow(out,
                                 "play --autopilot --offline --seconds 11.5 --data-dir '" + data + "' --screenshot 9:'" +
                                     menu.string() + "' --screenshot 10.3:'" + prompt.string() + "' --screenshot 11.3:'" +
                                     selection.string() + "'");
  const std::string transcript = ReadAll(out / "transcript.txt");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_NE(transcript.find("Scene loaded: Level_Selection"), std::string::npos) << transcript;

  const Picture a = Load(menu), b = Load(prompt), c = Load(selection);
  ASSERT_EQ(a.width, 1280) << transcript;
  ASSERT_EQ(b.width, 1280) << transcript;
  ASSERT_EQ(c.width, 1280) << transcript;
  EXPECT_GT(ColourCount(a), 20u) << "the menu frame is blank";
  EXPECT_GT(Difference(a, b, 0.35, 0.65), 0.005) << "the rating prompt did not appear in the middle";
  EXPECT_GT(Difference(b, c), 0.01) << "the level selection did not replace the menu";
}

// Level 6 opens with the nurse's first line: before it the level, then the dialogue panel with the
// line typed and the nurse's focus camera live.
TEST_F(Window, ShowsTheDialoguePanelWithItsTypedLine) {

  const fs::path out = FreshFolder("window-dialogue-test");
  const std::string data = (out / "data").string();
  ASSERT_EQ(std::system(("'" + std::string(WR_EXECUTABLE) + "' prefs --data-dir '" + data + "' set Activity 6 > /dev/null").c_str()), 0);
  const fs::path before = out / "before.png", line = out / "line.png";
  const int status = RunInWindow(out,
                                 "play --autopilot --offline --scene Gameplay --seconds 2.2 --data-dir '" + data +
                                     "' --screenshot 0.3:'" + before.string() + "' --screenshot 2:'" + line.string() + "'");
  const std::string transcript = ReadAll(out / "transcript.txt");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_NE(transcript.find("Nurse: \"Good morning, doctor. The night was quiet.\""), std::string::npos) << transcript;

  const Picture a = Load(before), b = Load(line);
  ASSERT_EQ(a.width, 1280) << transcript;
  ASSERT_EQ(b.width, 1280) << transcript;
  EXPECT_GT(ColourCount(b), 20u) << "the dialogue frame is blank";
  EXPECT_GT(Difference(a, b), 0.01) << "the dialogue did not change the picture";
}

}  // namespace
