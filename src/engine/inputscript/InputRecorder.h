#pragma once
// InputRecorder: writes a run's input as an InputScript (play --record), so that `play --input`
// replays it exactly: what the input sources reported each frame (axes, presses, holds) and the
// UI clicks that the scripted input and the autopilot made (they report them with Click).
//
// A press released in the poll that pressed it is a `press`; otherwise a `hold` for as long as it
// was down (to the end of the run when never released).
//
// Times are written to the frame: a step's `at` (and a hold's end) is the time of the frame it
// happened in rounded to 1e-4 s, as the trace's "t" shows it, which the replay reaches in that
// frame and not the one before (ScriptedInput::Moment's tolerance). Where frames are closer than
// that (time running slow, as while paused), the fewest further decimals that still single out
// the frame are used.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/EngineSystem.h"
#include "engine/inputscript/InputScript.h"

namespace engine {

class World;

class InputRecorder final : public EngineSystem {
 public:
  explicit InputRecorder(World& world) : world_(world) {}
  // Reads this frame's input; clicks are reported as they happen.
  void AfterLateUpdate(float deltaTime) override;
  // A click on the object at `path`, made now.
  void Click(std::string path);
  // The steps so far, in the order they happened, with their times written to the frame.
  std::vector<InputStep> Steps() const;
  // Throws std::runtime_error when the file cannot be written.
  void Save(const std::filesystem::path& file) const;

  // A frame: its count, its game time and the time of the one before it (-infinity before the
  // first frame).
  struct FrameTimes {
    int64_t frame = 0;
    double previous = -std::numeric_limits<double>::infinity();
    double time = 0.0;
  };

 private:
  struct Made {
    InputStep step;     // its at and seconds are filled in by Steps()
    FrameTimes at;      // the frame it happened in
    FrameTimes end;     // a hold's release
    bool released = false;
  };
  FrameTimes Now() const;

  World& world_;
  std::vector<Made> made_;
  std::map<std::string, size_t, std::less<>> held_;  // button -> index of its open hold step
  int64_t lastFrame_ = -1;
  FrameTimes lastFrameTimes_;  // of lastFrame_
};

}  // namespace engine
