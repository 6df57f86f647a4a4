#pragma once
// Where input comes from: scripted timelines, the autopilot, the window's keyboard and mouse.
// Input::BeginFrame polls each source once per frame.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class InputSource {
 public:
  // A change since the last poll. Buttons report their edges (several per poll are fine, even a
  // press and its release); axes report their new value and keep it until the next report.
  struct Event {
    enum class Kind { Press, Release, SetAxis };
    Kind kind = Kind::Press;
    std::string name;
    float value = 0.0f;  // SetAxis only
  };

  virtual ~InputSource() = default;

  // `frame` and `time` (seconds of game time) are those of the frame about to run. Appends the
  // changes in the order they happened.
  virtual void Poll(int64_t frame, double time, std::vector<Event>& events) = 0;
};

}  // namespace engine
