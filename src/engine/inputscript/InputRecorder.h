#pragma once
// InputRecorder: writes a run's input as an InputScript (play --record), so that `play --input`
// replays it exactly: what the input sources reported each frame (axes, presses, holds) and the
// UI clicks that the scripted input and the autopilot made (they report them with Click).
//
// A press released in the poll that pressed it is a `press`; otherwise a `hold` for as long as it
// was down (to the end of the run when never released).

#include <filesystem>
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
  // The steps so far, in the order they happened.
  std::vector<InputStep> Steps() const;
  // Throws std::runtime_error when the file cannot be written.
  void Save(const std::filesystem::path& file) const;

 private:
  World& world_;
  std::vector<InputStep> steps_;
  std::map<std::string, size_t, std::less<>> held_;  // button -> index of its open hold step
  int64_t lastFrame_ = -1;
};

}  // namespace engine
