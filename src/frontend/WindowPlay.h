#pragma once
// WindowPlay: runs a World in the desktop window, the backend beside the headless runner.
//
// Frames are paced in real time at the game's target frame rate (60 when it sets none), each as
// long as the wall-clock time it took, at most a tenth of a second, so a slow machine plays slower
// rather than in jumps. While the window does not have the focus the game stands still (no frames
// run) and says so. Screenshots are taken at the first frame whose game time reaches their
// moment, after the HUD is drawn. The device's screen size (PlatformServices::ScreenSize) is the
// window's drawable size, kept up to date before each frame.
//
// Keys besides the game's (WindowInput.h): E presses the HUD's action button, Escape also pauses
// and resumes the gameplay HUD, F1 shows the properties panel, F2 the trigger zones, F3 the IK targets.

#include <cstdint>
#include <vector>

#include "frontend/Screenshot.h"

namespace engine {
class World;
}

namespace frontend {

struct WindowPlayOptions {
  double seconds = 10.0;     // of unscaled time
  bool untilClosed = false;  // ignore `seconds`: play until the window is closed
  std::vector<ScreenshotRequest> screenshots;
  int width = 1280;
  int height = 720;
};

// Plays until the window is closed, `seconds` have passed (unless `untilClosed`), or the World
// asks to stop (World::RequestStop). Returns the number of frames run. Throws std::runtime_error
// when the window cannot open, or when a screenshot cannot be written.
int64_t PlayInWindow(engine::World& world, const WindowPlayOptions& options);

}  // namespace frontend
