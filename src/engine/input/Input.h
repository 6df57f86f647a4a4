#pragma once
// Named axes and buttons as the game reads them during a frame.
//
// Buttons: GetButton is the held state; GetButtonDown / GetButtonUp are true during exactly the
// frame in which the button went down / up. A button changes at most once per frame, and edges
// that arrive faster are queued, never dropped: a press and its release reported in one poll
// read as down in that frame and up in the next. A press of a held button or a release of a
// free one is ignored.
// Axes: the value last reported by any source; sources added later win within a frame.
// Names nobody has reported read as 0 / false.
//
// The back key (the Escape key, the phone's back button) is the button named kBackKey.

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "engine/input/InputSource.h"

namespace engine {

class Input {
 public:
  static constexpr std::string_view kBackKey = "Escape";

  // Input owns its sources and polls them in the order they were added. Returns the source, so
  // a caller can keep scripting it.
  template <std::derived_from<InputSource> T>
  T& AddSource(std::unique_ptr<T> source) {
    T& added = *source;
    sources_.push_back(std::move(source));
    return added;
  }

  // Frame loop only, once per frame before any per-frame hook: polls the sources and moves the
  // buttons on by one frame.
  void BeginFrame(int64_t frame, double time);

  float GetAxis(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  bool GetBackKeyDown() const { return GetButtonDown(kBackKey); }
  bool GetBackKeyUp() const { return GetButtonUp(kBackKey); }
  // What the sources reported in this frame's poll, in order (for recording a run's input).
  const std::vector<InputSource::Event>& FrameEvents() const { return events_; }

 private:
  struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
    // Edges received but not yet shown. After dropping redundant ones they alternate, starting
    // with the opposite of `held`, so a count is enough.
    int pendingEdges = 0;
  };

  void Receive(const InputSource::Event& event);
  const Button* Find(std::string_view name) const;

  std::vector<std::unique_ptr<InputSource>> sources_;
  std::vector<InputSource::Event> events_;  // reused every frame
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, Button, std::less<>> buttons_;
};

}  // namespace engine
