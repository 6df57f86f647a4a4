#pragma once
// Window: the desktop window with an OpenGL 3.3 core context and Dear ImGui set up on it. One at a
// time per process (SDL and ImGui keep global state).

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace frontend {

class Window {
 public:
  // Whether a window can open here: an X display is named in the environment. When not, `reason`
  // says so in words a player understands.
  static bool DisplayAvailable(std::string& reason);
  // Throws std::runtime_error naming what failed (no video driver, no OpenGL 3.3).
  Window(const std::string& title, int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands one event to ImGui; returns false when ImGui takes it (a click on a panel).
  bool Forward(const SDL_Event& event);
  void BeginFrame();
  // Renders ImGui's draw data over the 3-D view.
  void EndFrame();
  void Swap();
  int Width() const;
  int Height() const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace frontend
