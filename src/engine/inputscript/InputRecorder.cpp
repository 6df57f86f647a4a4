#include "engine/inputscript/InputRecorder.h"

#include <fstream>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/runtime/World.h"

namespace engine {

void InputRecorder::AfterLateUpdate(float) {
  const Time& time = world_.GetTime();
  if (time.FrameCount() == lastFrame_) return;
  lastFrame_ = time.FrameCount();
  const double now = time.GameTime();
  using Kind = InputSource::Event::Kind;
  for (const InputSource::Event& event : world_.GetInput().FrameEvents()) {
    if (event.kind == Kind::SetAxis) {
      steps_.push_back({InputStep::Kind::Axis, now, event.name, event.value, 0.0});
    } else if (event.kind == Kind::Press) {
      if (held_.contains(event.name)) continue;  // Input ignores a press of a held button
      held_.emplace(event.name, steps_.size());
      steps_.push_back({InputStep::Kind::Hold, now, event.name, 0.0f, 0.0});
    } else if (auto it = held_.find(event.name); it != held_.end()) {
      InputStep& hold = steps_[it->second];
      hold.seconds = now - hold.at;
      if (hold.seconds == 0.0) hold.kind = InputStep::Kind::Press;
      held_.erase(it);
    }
  }
}

void InputRecorder::Click(std::string path) {
  steps_.push_back({InputStep::Kind::Click, world_.GetTime().GameTime(), std::move(path), 0.0f, 0.0});
}

std::vector<InputStep> InputRecorder::Steps() const {
  std::vector<InputStep> steps = steps_;
  const double now = world_.GetTime().GameTime();
  for (const auto& [name, index] : held_) steps[index].seconds = now - steps[index].at;
  return steps;
}

void InputRecorder::Save(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << InputScript::Format(Steps());
  if (!out.flush()) throw std::runtime_error("cannot write the input recording '" + file.string() + "'");
}

}  // namespace engine
