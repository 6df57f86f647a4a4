/*
 * Runs the window's main loop: wait for the frame's turn, handle events, advance the World, draw
 * the scene and the panels, take due screenshots, swap. Session is the state the steps share: key
 * handling and the readout's checkboxes change the same toggles, and drawing reads them in the
 * same pass. The order matters, since input has to arrive before the World's frame and a
 * screenshot has to be read before the swap. Closing the window, the time limit or the World's own
 * stop request ends the loop.
 */
#include "frontend/WindowPlay.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "engine/runtime/World.h"
#include "engine/ui/EventSystem.h"
#include "frontend/CameraSource.h"
#include "frontend/Drawables.h"
#include "frontend/HudView.h"
#include "frontend/PropertyPanel.h"
#include "frontend/Renderer.h"
#include "frontend/SceneView.h"
#include "frontend/Window.h"
#include "frontend/WindowInput.h"
#include "game/ui/UIManager.h"

namespace frontend {
namespace {

using Clock = std::chrono::steady_clock;
// In seconds. It caps the step given to the World, not the time shown in the readout: a 0.3 s
// stall advances the game by 0.1 s and still reads as 300 ms.
constexpr double kLongestFrame = 0.1;

// Lives for one PlayInWindow call. The world and the input source are references, so both have to
// outlive it.
struct Session {
  engine::World& world;
  WindowInput& input;
  ViewToggles toggles;
  bool properties = false;
  bool focused = true;
  bool quit = false;
};

// Goes through the EventSystem, as a click on the button would. Without a HUD, a button or an
// EventSystem, or while the button is hidden, the key does nothing.
void PressActionButton(engine::World& world) {
  game::UIManager* hud = game::UIManager::Instance(world);
  engine::Button* button = hud ? hud->ActionButton.Get() : nullptr;
  engine::EventSystem* events = engine::EventSystem::Current(world.Graph());
  if (button && events && button->GetGameObject().ActiveInHierarchy()) events->Press(button->GetGameObject());
}

// Whether the game is paused is read from the panel itself, not from a flag kept here, so it stays
// right when something else opens or closes the panel. A HUD with no panel set gets Pause each
// time.
void TogglePause(engine::World& world) {
  game::UIManager* hud = game::UIManager::Instance(world);
  if (!hud) return;
  const engine::GameObject* panel = hud->PausePanel.Get();
  panel && panel->ActiveInHierarchy() ? hud->Resume() : hud->Pause();
}

// Presses and releases both go to the game's input, which drops repeats itself. The shortcuts
// below act on the first press alone, otherwise holding F1 would flicker the panel.
void HandleKey(Session& s, const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  if (auto mapped = KeyOf(key.keysym.sym)) s.input.SetKey(*mapped, down);
  if (!down || key.repeat) return;
  switch (key.keysym.sym) {
    case SDLK_e: PressActionButton(s.world); break;
    case SDLK_ESCAPE: TogglePause(s.world); break;
    case SDLK_F1: s.properties = !s.properties; break;
    case SDLK_F2: s.toggles.triggers = !s.toggles.triggers; break;
    case SDLK_F3: s.toggles.ikTargets = !s.toggles.ikTargets; break;
    default: break;
  }
}

void HandleEvents(Session& s, Window& window) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // ImGui sees every event, even those the loop acts on itself. The result gates the keys but
    // not quitting or focus changes, which must work while a panel has the keyboard.
    const bool forGame = window.Forward(event);
    if (event.type == SDL_QUIT) s.quit = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      s.focused = false;
      s.input.ReleaseAll();
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) s.focused = true;
    if (forGame && (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)) HandleKey(s, event.key);
  }
}

// The drawing time is the previous pass's, because this one is still being drawn when the text is
// made.
void DrawReadout(Session& s, double frameMs, double drawMs) {
  ImGui::SetNextWindowPos(ImVec2(8, 8));
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("##readout", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoFocusOnAppearing);
  const engine::Time& time = s.world.GetTime();
  ImGui::Text("frame %.1f ms (drawing %.1f ms)  game time %.2f s  frame %lld", frameMs, drawMs, time.GameTime(),
              static_cast<long long>(time.FrameCount()));
  if (!s.focused) ImGui::TextColored(ImVec4(1, 0.8f, 0.3f, 1), "Paused: the window lost the focus");
  ImGui::Checkbox("Properties (F1)", &s.properties);
  ImGui::SameLine();
  ImGui::Checkbox("Triggers (F2)", &s.toggles.triggers);
  ImGui::SameLine();
  ImGui::Checkbox("IK (F3)", &s.toggles.ikTargets);
  ImGui::End();
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

// Requests may come in any order, as each is compared with the current game time. Those due
// together are all written from the same frame, and each leaves the list once its file is written.
void TakeDueScreenshots(engine::World& world, std::vector<ScreenshotRequest>& due, const Window& window) {
  const double now = world.GetTime().GameTime();
  for (auto it = due.begin(); it != due.end();) {
    if (it->seconds > now) {
      ++it;
      continue;
    }
    // A picture asked for and not made fails the run, as an input recording that cannot be
    // written does.
    std::string error;
    if (!WriteScreenshot(it->file, window.Width(), window.Height(), error)) {
      throw std::runtime_error("cannot write the screenshot '" + it->file + "': " + error);
    }
    engine::Log::Info("Screenshot at " + Seconds(now) + ": " + it->file);
    it = due.erase(it);
  }
}

}  // namespace

int64_t PlayInWindow(engine::World& world, const WindowPlayOptions& options) {
  // The window comes first because the renderer needs its OpenGL context, both when it is built
  // and when it is destroyed. Locals are destroyed in reverse order, so the context goes last.
  Window window("wardrounds", options.width, options.height);
  Renderer renderer;
  HudView hud;
  PropertyPanel properties;
  // The World's input takes ownership of the source, and the session keeps a reference for feeding
  // it keys.
  Session s{world, world.GetInput().AddSource(std::make_unique<WindowInput>()), ViewToggles{}};
  std::vector<ScreenshotRequest> due = options.screenshots;

  int64_t frames = 0;
  double drawSeconds = 0.0;
  Clock::time_point last = Clock::now();
  while (!s.quit && !world.StopRequested() && (options.untilClosed || world.GetTime().UnscaledTime() < options.seconds)) {
    // Read again on each pass, so a change of target rate by the game takes effect at the next
    // wait.
    const int rate = world.GetTime().TargetFrameRate() > 0 ? world.GetTime().TargetFrameRate() : 60;
    // Counted from the last wake-up: at 60 frames per second the next is due about 16.7 ms later.
    // After a pass that overran, the deadline is already past, the sleep returns at once and the
    // lost time is not caught up.
    const Clock::time_point deadline = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    std::this_thread::sleep_until(deadline);
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last).count();
    // Updated without focus too, so the first frame after the focus returns is not charged for the
    // whole absence.
    last = now;

    HandleEvents(s, window);
    // The device's screen is the window, resized or not (the analytics sender reads it).
    world.Platform().SetScreenSize({window.Width(), window.Height()});
    if (s.focused) {
      world.Frame(static_cast<float>(std::min(elapsed, kLongestFrame)));
      ++frames;
    }
    // Drawing goes on without focus, so the window keeps repainting the frozen game and its panels
    // keep responding.
    const Clock::time_point drawStart = Clock::now();
    window.BeginFrame();
    DrawScene(renderer, Gather(world.Graph()), MainCamera(world.Graph()), s.toggles, window.Width(), window.Height());
    // The HUD is given the input source as well: a stick movement made while drawing reaches the
    // game at the next frame's poll.
    hud.Draw(world, s.input);
    if (s.properties) properties.Draw(world);
    DrawReadout(s, elapsed * 1000.0, drawSeconds * 1000.0);
    window.EndFrame();
    // After EndFrame, so the panels are in the picture, and before Swap, after which the back
    // buffer's contents are undefined.
    TakeDueScreenshots(world, due, window);
    window.Swap();
    drawSeconds = std::chrono::duration<double>(Clock::now() - drawStart).count();
  }
  // What is still listed was never reached. That is a warning, while a failed write ends the run
  // with an exception.
  for (const ScreenshotRequest& missed : due) {
    engine::Log::Warning("No screenshot " + missed.file + ": the run ended before game time " + Seconds(missed.seconds));
  }
  return frames;
}

}  // namespace frontend
