#pragma once
// InputScript: the scripted-input file of `play --input` and `play --record`, a YAML list of
// steps in game time (seconds), in any order:
//
//   - {at: 1.5, axis: Vertical, value: 1}         the axis reads 1 from then on (-1 to 1)
//   - {at: 3, press: Jump}                        down in that frame, up in the next
//   - {at: 3, hold: Run, for: 0.5}                held from 3 s until 3.5 s
//   - {at: 6, click: HUD/Controls/ActionButton}   a pointer click on that UI object
//
// These keys are a stable interface. A step is due in the first frame whose game time reaches
// `at` (ScriptedInput::Moment's tolerance); steps due together run in file order.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct InputStep {
  enum class Kind { Axis, Press, Hold, Click };
  Kind kind = Kind::Press;
  double at = 0.0;
  std::string name;     // the axis, the button, or the clicked object's path
  float value = 0.0f;   // Axis
  double seconds = 0.0; // Hold: how long
};

class InputScript {
 public:
  // Throws ContentError ("file:line: message") for a file that cannot be read or a bad step.
  static std::vector<InputStep> Read(const std::filesystem::path& file);
  static std::vector<InputStep> Parse(std::string_view text, std::string fileName);
  // The file Read takes back to the same steps: times are written to round-trip exactly.
  static std::string Format(const std::vector<InputStep>& steps);
};

}  // namespace engine
