#include "engine/inputscript/ScriptedInput.h"

#include <algorithm>

namespace engine {

ScriptedInput& ScriptedInput::Press(Moment at, std::string button) {
  steps_.push_back({at, Event::Kind::Press, std::move(button)});
  ++undelivered_;
  return *this;
}

ScriptedInput& ScriptedInput::Release(Moment at, std::string button) {
  steps_.push_back({at, Event::Kind::Release, std::move(button)});
  ++undelivered_;
  return *this;
}

ScriptedInput& ScriptedInput::Tap(Moment at, std::string button) {
  Press(at, button);
  return Release(at, std::move(button));
}

ScriptedInput& ScriptedInput::HoldButton(std::string button, Moment from, Moment to) {
  Press(from, button);
  return Release(to, std::move(button));
}

ScriptedInput& ScriptedInput::HoldAxis(std::string axis, float value, Moment from, Moment to) {
  holds_.push_back({std::move(axis), value, from, to});
  return *this;
}

bool ScriptedInput::Finished() const {
  return undelivered_ == 0 && std::all_of(holds_.begin(), holds_.end(), [this](const AxisHold& h) {
           return h.to.Reached(lastFrame_, lastTime_);
         });
}

float ScriptedInput::AxisValue(const std::string& axis, int64_t frame, double time) const {
  for (auto it = holds_.rbegin(); it != holds_.rend(); ++it) {
    if (it->axis == axis && it->from.Reached(frame, time) && !it->to.Reached(frame, time)) {
      return it->value;
    }
  }
  return 0.0f;
}

void ScriptedInput::Poll(int64_t frame, double time, std::vector<Event>& events) {
  lastFrame_ = frame;
  lastTime_ = time;
  for (Step& step : steps_) {
    if (step.delivered || !step.at.Reached(frame, time)) continue;
    step.delivered = true;
    --undelivered_;
    events.push_back({step.kind, step.button, 0.0f});
  }
  for (const AxisHold& hold : holds_) {
    const float value = AxisValue(hold.axis, frame, time);
    auto it = reported_.try_emplace(hold.axis, 0.0f).first;
    if (it->second == value) continue;
    it->second = value;
    events.push_back({Event::Kind::SetAxis, hold.axis, value});
  }
}

}  // namespace engine
