#pragma once
// WindowInput: the window's keyboard and on-screen stick as an input source. WASD and the arrow
// keys drive the stick axes "Horizontal" and "Vertical" (together with the on-screen stick, the
// sum clamped to -1..1), Space is "Jump", Shift "Run", Escape the back key. Events reach the game
// at the next poll, in the order they happened.

#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/math/Math.h"

namespace frontend {

enum class Key { Left, Right, Up, Down, Jump, Run, Back };

// The key an SDL key code stands for; absent for keys the game does not use.
std::optional<Key> KeyOf(int sdlKeycode);

class WindowInput final : public engine::InputSource {
 public:
  static constexpr const char* kHorizontal = "Horizontal";
  static constexpr const char* kVertical = "Vertical";

  void Poll(int64_t frame, double time, std::vector<Event>& events) override;

  // A key repeat (down while already down) is ignored.
  void SetKey(Key key, bool down);
  // The on-screen stick, each axis -1..1.
  void SetStick(engine::Vec2 value);
  // Lets go of everything: the window lost the focus and will not see the releases.
  void ReleaseAll();

 private:
  void ReportAxes();

  bool held_[7] = {};
  engine::Vec2 stick_{0.0f};
  engine::Vec2 reported_{0.0f};
  std::vector<Event> pending_;
};

}  // namespace frontend
