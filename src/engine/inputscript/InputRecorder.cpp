#include "engine/inputscript/InputRecorder.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/inputscript/ScriptedInput.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

constexpr double kTolerance = ScriptedInput::Moment::kTimeTolerance;

// Whether a step due at `at` has come in a frame at `time`, as the replay decides it.
bool Reached(double time, double at) { return ScriptedInput::Moment::Seconds(at).Reached(0, time); }

// The number with the fewest decimals, four at least, that `fits`: at each count of decimals,
// `near` rounded to it, else the first number of that many decimals above `above`; `fallback`
// when none up to nine decimals does.
double FewestDecimals(double near, double above, const std::function<bool(double)>& fits, double fallback) {
  double scale = 1e4;
  for (int decimals = 4; decimals <= 9; ++decimals, scale *= 10.0) {
    const double rounded = std::round(near * scale) / scale + 0.0;
    if (fits(rounded)) return rounded;
    if (std::isfinite(above)) {
      const double up = (std::floor(above * scale) + 1.0) / scale;
      if (fits(up)) return up;
    }
  }
  return fallback;
}

// A time the replay reaches in `frame` and not in the frame before: `offset` + the result.
double InFrame(const InputRecorder::FrameTimes& frame, double offset) {
  return FewestDecimals(
      frame.time - offset, frame.previous + kTolerance - offset,
      [&](double t) { return Reached(frame.time, offset + t) && !Reached(frame.previous, offset + t); },
      frame.time - offset);
}

}  // namespace

InputRecorder::FrameTimes InputRecorder::Now() const {
  const Time& time = world_.GetTime();
  // A click can come before this frame's AfterLateUpdate: then the last frame read is the one before.
  if (time.FrameCount() == lastFrame_) return lastFrameTimes_;
  return {time.FrameCount(), lastFrame_ < 0 ? FrameTimes().previous : lastFrameTimes_.time, time.GameTime()};
}

void InputRecorder::AfterLateUpdate(float) {
  const Time& time = world_.GetTime();
  if (time.FrameCount() == lastFrame_) return;
  const FrameTimes now = Now();
  lastFrame_ = time.FrameCount();
  lastFrameTimes_ = now;
  using Kind = InputSource::Event::Kind;
  for (const InputSource::Event& event : world_.GetInput().FrameEvents()) {
    if (event.kind == Kind::SetAxis) {
      made_.push_back({{InputStep::Kind::Axis, 0.0, event.name, event.value, 0.0}, now, {}, false});
    } else if (event.kind == Kind::Press) {
      if (held_.contains(event.name)) continue;  // Input ignores a press of a held button
      held_.emplace(event.name, made_.size());
      made_.push_back({{InputStep::Kind::Hold, 0.0, event.name, 0.0f, 0.0}, now, {}, false});
    } else if (auto it = held_.find(event.name); it != held_.end()) {
      Made& hold = made_[it->second];
      hold.end = now;
      hold.released = true;
      if (hold.end.frame == hold.at.frame) hold.step.kind = InputStep::Kind::Press;
      held_.erase(it);
    }
  }
}

void InputRecorder::Click(std::string path) {
  made_.push_back({{InputStep::Kind::Click, 0.0, std::move(path), 0.0f, 0.0}, Now(), {}, false});
}

std::vector<InputStep> InputRecorder::Steps() const {
  std::vector<InputStep> steps;
  steps.reserve(made_.size());
  const double now = world_.GetTime().GameTime();
  for (const Made& made : made_) {
    InputStep step = made.step;
    step.at = InFrame(made.at, 0.0);
    if (step.kind == InputStep::Kind::Hold && made.released) {
      step.seconds = InFrame(made.end, step.at);
    } else if (step.kind == InputStep::Kind::Hold) {
      // Still held when the run ended: released only after its last frame.
      const double after = now + kTolerance - step.at;
      step.seconds = FewestDecimals(after, after, [&](double s) { return !Reached(now, step.at + s); }, after + kTolerance);
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

void InputRecorder::Save(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << InputScript::Format(Steps());
  if (!out.flush()) throw std::runtime_error("cannot write the input recording '" + file.string() + "'");
}

}  // namespace engine
