#pragma once
// Playing for real in a window, for the window tests: `wardrounds play` on an X server of the
// test's own (Xvfb, with Mesa's software OpenGL), its trace read while it plays.
//
// A loaded machine runs fewer frames per second of game time, and what happens frame by frame
// (a line typed one letter a frame, a scene that loads over a few frames) then takes longer in
// game time. So a picture is chosen by the state it shows, never by the clock: a shot asks for
// screenshots at game-time moments (a quarter of a second apart unless it says), and keeps the
// first one whose frame, the frame before (what appears in a frame may be drawn from the next)
// and the frame after (which shows what the picture's frame did after its watch samples) are all
// in the state the shot needs, as the trace tells it. A frame lasts at most 0.1 s of game time
// however slow the machine, so a state that lasts the step and 0.3 s more is always caught. The run goes on until every shot has
// its picture, or game time has passed a shot's last moment without the state; then the test
// closes the window (SIGTERM, which the window takes as a quit). Wall-clock time is only a safety
// net for a run that hangs.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace window_test {

namespace fs = std::filesystem;

// Xvfb on a display number it picks itself, stopped with the object. Display() is empty when it
// did not start; Available() says whether Xvfb is installed.
class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  static bool Available();
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// One frame as the run's trace tells it, at the end of the frame (where the screenshot is taken).
struct TracedFrame {
  int64_t number = 0;
  double t = 0.0;                                 // game time
  std::vector<std::string> scenes;                // the last single load first, then the additive ones
  std::map<std::string, std::string> texts;       // each label's latest text, by object path
  std::set<std::string> analytics;                // the screen views sent so far
  std::map<std::string, nlohmann::json> samples;  // this frame's watch samples, by path

  // Whether `scene` is loaded (`scenes` holds it).
  bool Loaded(std::string_view scene) const;
  // Whether the watched object was found and is active in hierarchy.
  bool Active(const std::string& path) const;
  // A watched object's field ("DialogueManager.typed"); null when it has none.
  nlohmann::json Field(const std::string& path, const std::string& key) const;
  // The label's text; empty when it never changed.
  std::string Text(const std::string& path) const;
};

struct Shot {
  std::string name;  // the picture is kept as NAME.png
  double from;       // the first moment tried, game time
  double until;      // the last
  std::function<bool(const TracedFrame&)> shows;
  double every = 0.25;  // between moments: at most the shortest time the state may last, less 0.3 s
};

struct WindowRun {
  int status = -1;                            // the exit status; -1 when it did not exit of itself
  std::string transcript;
  std::map<std::string, fs::path> pictures;   // by shot name, for each shot that found its state
  std::vector<std::string> problems;          // why a shot has no picture, or the run was given up
  double gameTime = 0.0;                      // of the last frame traced
  // The problems and the transcript, for a failure message.
  std::string Explain() const;
};

// Plays `wardrounds play ARGUMENTS... --trace ... --watch PATH... --screenshot ...` on `server`,
// in `out` (the transcript, the trace and the pictures stay there), until the shots are decided.
// The watches give the shots their samples, and every frame its game time: give at least one.
// `--seconds` is set a little past the last moment tried, so that the run ends in game time
// even if nobody closes it.
WindowRun PlayInWindow(const XServer& server, const fs::path& out, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& watch, const std::vector<Shot>& shots);

}  // namespace window_test
