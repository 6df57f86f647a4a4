/*
 * Turns the events polled from the sources into per-frame axis values and button states.
 * BeginFrame gathers all events first, Receive stores axis values and counts button edges, and
 * then each button shows at most one waiting edge; the getters only read the result.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame(int64_t frame, double time) {
  events_.clear();
  for (auto& source : sources_) source->Poll(frame, time, events_);
  for (const auto& event : events_) Receive(event);
  for (auto& [name, button] : buttons_) {
    // Cleared on each frame, so an edge is visible for one frame only.
    button.down = false;
    button.up = false;
    if (button.pendingEdges == 0) continue;
    --button.pendingEdges;
    button.held = !button.held;
    (button.held ? button.down : button.up) = true;
  }
}

void Input::Receive(const InputSource::Event& event) {
  if (event.kind == InputSource::Event::Kind::SetAxis) {
    auto it = axes_.find(event.name);
    if (it == axes_.end()) {
      axes_.emplace(event.name, event.value);
    } else {
      it->second = event.value;
    }
    return;
  }
  auto it = buttons_.find(event.name);
  if (it == buttons_.end()) it = buttons_.emplace(event.name, Button{}).first;
  Button& button = it->second;
  // The state after all waiting edges are shown: an odd count flips held. A free button with one
  // edge waiting counts as held, so a release is queued and a second press is ignored.
  const bool heldOnceShown = button.held != (button.pendingEdges % 2 == 1);
  const bool press = event.kind == InputSource::Event::Kind::Press;
  if (press != heldOnceShown) ++button.pendingEdges;
}

float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

const Input::Button* Input::Find(std::string_view name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

bool Input::GetButton(std::string_view name) const {
  const Button* button = Find(name);
  return button != nullptr && button->held;
}

bool Input::GetButtonDown(std::string_view name) const {
  const Button* button = Find(name);
  return button != nullptr && button->down;
}

bool Input::GetButtonUp(std::string_view name) const {
  const Button* button = Find(name);
  return button != nullptr && button->up;
}

}  // namespace engine
