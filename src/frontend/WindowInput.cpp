/*
 * Turns key and stick changes into input events, queued in pending_ until Poll moves them out.
 * Buttons queue a press or release directly, while direction keys and the stick both go through
 * ReportAxes, which queues an axis only when its combined value has changed.
 */
#include "frontend/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace frontend {
namespace {
// Null marks a direction key; SetKey relies on this to choose between a button event and the axes.
const char* ButtonName(Key key) {
  switch (key) {
    case Key::Jump: return "Jump";
    case Key::Run: return "Run";
    case Key::Back: return "Escape";
    default: return nullptr;
  }
}
}  // namespace

std::optional<Key> KeyOf(int sdlKeycode) {
  switch (sdlKeycode) {
    case SDLK_a: case SDLK_LEFT: return Key::Left;
    case SDLK_d: case SDLK_RIGHT: return Key::Right;
    case SDLK_w: case SDLK_UP: return Key::Up;
    case SDLK_s: case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Jump;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return Key::Run;
    case SDLK_ESCAPE: return Key::Back;
    default: return std::nullopt;
  }
}

void WindowInput::Poll(int64_t, double, std::vector<Event>& events) {
  for (Event& e : pending_) events.push_back(std::move(e));
  pending_.clear();
}

void WindowInput::SetKey(Key key, bool down) {
  // held_ is indexed by the enum's value, so a new Key needs a larger array.
  bool& held = held_[static_cast<int>(key)];
  if (held == down) return;
  held = down;
  if (const char* button = ButtonName(key)) {
    pending_.push_back({down ? Event::Kind::Press : Event::Kind::Release, button, 0.0f});
  } else {
    ReportAxes();
  }
}

void WindowInput::SetStick(engine::Vec2 value) {
  stick_ = glm::clamp(value, engine::Vec2(-1.0f), engine::Vec2(1.0f));
  ReportAxes();
}

void WindowInput::ReleaseAll() {
  for (Key key : {Key::Jump, Key::Run, Key::Back}) SetKey(key, false);
  // Cleared directly, because with Left and Right both down, releasing Left through SetKey would
  // first report a full push to the right.
  std::fill(std::begin(held_), std::end(held_), false);
  SetStick(engine::Vec2(0.0f));  // the axes drop to 0 at once, not key by key
}

void WindowInput::ReportAxes() {
  auto held = [&](Key k) { return held_[static_cast<int>(k)] ? 1.0f : 0.0f; };
  const engine::Vec2 keys(held(Key::Right) - held(Key::Left), held(Key::Up) - held(Key::Down));
  // With Right held and the stick at 0.5 the sum 1.5 becomes 1, so moving the stick on to 0.8
  // queues nothing.
  const engine::Vec2 value = glm::clamp(keys + stick_, engine::Vec2(-1.0f), engine::Vec2(1.0f));
  if (value.x != reported_.x) pending_.push_back({Event::Kind::SetAxis, kHorizontal, value.x});
  if (value.y != reported_.y) pending_.push_back({Event::Kind::SetAxis, kVertical, value.y});
  reported_ = value;
}

}  // namespace frontend
