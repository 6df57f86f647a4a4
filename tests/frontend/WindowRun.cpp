#include "WindowRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace window_test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Trace times are rounded to 1e-6: a screenshot moment this close to a frame's time may fall on
// either side of it, so both frames count as the picture's.
constexpr double kRounding = 1e-5;
constexpr auto kPoll = std::chrono::milliseconds(50);
// The safety net: a run still going after this long on the clock hangs (a slow machine plays
// slower, not longer: its frames are at most 0.1 s of game time each).
constexpr auto kPatience = std::chrono::seconds(240);
constexpr auto kQuitPatience = std::chrono::seconds(60);

std::string FindXvfb() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const fs::path candidate = fs::path(dir) / "Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Game time as the command line and the pictures' names give it.
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

// The trace, read while it is written. A frame is complete once a record of a later frame
// arrives; until then it stays open.
class TraceReader {
 public:
  explicit TraceReader(fs::path file) : file_(std::move(file)) {}

  void ReadNew() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    in.seekg(offset_);
    std::stringstream chunk;
    chunk << in.rdbuf();
    const std::string text = chunk.str();
    offset_ += static_cast<std::streamoff>(text.size());
    partial_ += text;
    size_t start = 0;
    for (size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1) {
      Take(json::parse(partial_.substr(start, end - start)));
    }
    partial_.erase(0, start);
  }
  const std::vector<TracedFrame>& Frames() const { return frames_; }

 private:
  void Take(const json& record) {
    const int64_t number = record.at("frame").get<int64_t>();
    const double t = record.at("t").get<double>();
    if (!started_ || number != open_.number) {
      if (started_) frames_.push_back(open_);
      started_ = true;
      open_.samples.clear();
      open_.number = number;
      open_.t = t;
    }
    if (!record.contains("event")) {
      // Samples are written at the end of the frame, outside any physics step: the frame's time.
      open_.t = t;
      open_.samples[record.at("object").get<std::string>()] = record;
      return;
    }
    const std::string event = record.at("event").get<std::string>();
    if (event == "scene") {
      if (!record.at("additive").get<bool>()) open_.scenes.clear();
      open_.scenes.push_back(record.at("scene").get<std::string>());
    } else if (event == "text") {
      open_.texts[record.at("object").get<std::string>()] = record.at("text").get<std::string>();
    } else if (event == "analytics") {
      open_.analytics.insert(record.at("title").get<std::string>());
    }
  }

  fs::path file_;
  std::streamoff offset_ = 0;
  std::string partial_;
  bool started_ = false;
  TracedFrame open_;
  std::vector<TracedFrame> frames_;
};

// The picture taken at a moment (one for all the shots that try it).
fs::path PictureAt(const fs::path& out, double moment) { return out / ("at-" + Seconds(moment) + ".png"); }

// Where a shot stands: the moment it tries next, and once decided, the picture it keeps.
struct ShotState {
  enum class Outcome { Pending, Found, Missed };
  const Shot* shot;
  std::vector<double> moments;  // as the command line gives them
  size_t next = 0;
  Outcome outcome = Outcome::Pending;

  // Tries the moments the trace has got past. `ended`: no more frames come.
  void Decide(const std::vector<TracedFrame>& frames, bool ended) {
    const auto byTime = [](const TracedFrame& f, double t) { return f.t < t; };
    for (; next < moments.size(); ++next) {
      const double m = moments[next];
      // The picture is taken at the first frame whose game time reaches the moment.
      const auto first = std::lower_bound(frames.begin(), frames.end(), m - kRounding, byTime);
      const auto taken = std::lower_bound(frames.begin(), frames.end(), m + kRounding, byTime);
      if (taken == frames.end() || taken + 1 == frames.end()) {
        if (ended) break;
        return;  // the trace has not got there yet
      }
      // The frame before counts too: what appears in a frame may be drawn from the next one
      // (the HUD sizes a new panel in its first frame).
      if (first != frames.begin() && std::all_of(first - 1, taken + 2, shot->shows)) {
        outcome = Outcome::Found;
        return;
      }
    }
    outcome = Outcome::Missed;
  }
};

pid_t Launch(const XServer& server, const fs::path& transcript, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const int fd = open(transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits up to `patience` for `pid` to exit; its exit status, or nullopt.
std::optional<int> WaitFor(pid_t pid, std::chrono::seconds patience) {
  const Clock::time_point deadline = Clock::now() + patience;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (Clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace

XServer::XServer() {
  const std::string program = FindXvfb();
  int pipeFds[2];
  if (program.empty() || pipe(pipeFds) != 0) return;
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

XServer::~XServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

bool XServer::Available() { return !FindXvfb().empty(); }

bool TracedFrame::Loaded(std::string_view scene) const {
  return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

bool TracedFrame::Active(const std::string& path) const {
  const auto it = samples.find(path);
  return it != samples.end() && it->second.value("active", false);
}

json TracedFrame::Field(const std::string& path, const std::string& key) const {
  const auto it = samples.find(path);
  return it != samples.end() && it->second.contains(key) ? it->second.at(key) : json();
}

std::string TracedFrame::Text(const std::string& path) const {
  const auto it = texts.find(path);
  return it != texts.end() ? it->second : std::string();
}

std::string WindowRun::Explain() const {
  std::string text;
  for (const std::string& p : problems) text += p + "\n";
  return text + "exit status " + std::to_string(status) + "; the transcript:\n" + transcript;
}

WindowRun PlayInWindow(const XServer& server, const fs::path& out, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& watch, const std::vector<Shot>& shots) {
  const fs::path trace = out / "trace.jsonl", transcript = out / "transcript.txt";
  std::vector<std::string> command{WR_EXECUTABLE, "play"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  command.insert(command.end(), {"--trace", trace.string()});
  for (const std::string& path : watch) command.insert(command.end(), {"--watch", path});
  std::vector<ShotState> states;
  std::set<std::string> moments;  // every moment a shot tries, once
  double last = 0.0;
  for (const Shot& shot : shots) {
    ShotState& state = states.emplace_back(ShotState{&shot, {}});
    for (int k = 0; shot.from + k * shot.every <= shot.until + kRounding; ++k) {
      const std::string moment = Seconds(shot.from + k * shot.every);
      state.moments.push_back(std::stod(moment));
      if (moments.insert(moment).second) {
        command.insert(command.end(), {"--screenshot", moment + ":" + PictureAt(out, state.moments.back()).string()});
      }
    }
    last = std::max(last, shot.until);
  }
  command.insert(command.end(), {"--seconds", Seconds(last + 1.0)});

  WindowRun run;
  const Clock::time_point start = Clock::now();
  const pid_t pid = Launch(server, transcript, command);
  if (pid < 0) {
    run.problems.push_back("the game could not be started");
    return run;
  }
  TraceReader reader(trace);
  std::optional<int> exited;
  for (;;) {
    std::this_thread::sleep_for(kPoll);
    exited = WaitFor(pid, std::chrono::seconds(0));
    reader.ReadNew();
    bool decided = true;
    for (ShotState& state : states) {
      if (state.outcome == ShotState::Outcome::Pending) state.Decide(reader.Frames(), exited.has_value());
      decided = decided && state.outcome != ShotState::Outcome::Pending;
    }
    if (decided || exited) break;
    if (Clock::now() - start > kPatience) {
      run.problems.push_back("given up after " + std::to_string(kPatience.count()) + " s on the clock");
      break;
    }
  }
  if (!reader.Frames().empty()) run.gameTime = reader.Frames().back().t;
  if (!exited) {
    kill(pid, SIGTERM);  // the window's close
    exited = WaitFor(pid, kQuitPatience);
    if (!exited) {
      run.problems.push_back("the game did not quit when its window was closed");
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  run.status = exited.value_or(-1);
  run.transcript = ReadAll(transcript);

  for (const ShotState& state : states) {
    const Shot& shot = *state.shot;
    if (state.outcome != ShotState::Outcome::Found) {
      run.problems.push_back("no picture shows '" + shot.name + "': the state it needs did not hold at any moment from " +
                             Seconds(shot.from) + " to " + Seconds(shot.until) + " s (the trace reached " +
                             Seconds(run.gameTime) + " s; the pictures tried stay in " + out.string() + ")");
      continue;
    }
    const fs::path kept = out / (shot.name + ".png");
    std::error_code error;
    fs::copy_file(PictureAt(out, state.moments[state.next]), kept, fs::copy_options::overwrite_existing, error);
    if (error) {
      run.problems.push_back("the picture for '" + shot.name + "' at " + Seconds(state.moments[state.next]) +
                             " s was not written: " + error.message());
      continue;
    }
    run.pictures[shot.name] = kept;
  }
  // The pictures tried go once every shot has its own; otherwise they stay to look at.
  if (run.problems.empty()) {
    for (const std::string& moment : moments) {
      std::error_code error;
      fs::remove(PictureAt(out, std::stod(moment)), error);
    }
  }
  return run;
}

}  // namespace window_test
