/*
 * Splits a script into two streams that run at different points of a frame. The constructor turns
 * axis, press and hold steps into timeline entries of a ScriptedInput owned and polled by the
 * World's Input, and keeps the clicks in a queue. AfterLateUpdate then works through that queue,
 * and Click resolves each name against the scene as it stands at that moment.
 */
#include "engine/inputscript/InputPlayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/inputscript/InputRecorder.h"
#include "engine/inputscript/ScriptedInput.h"
#include "engine/runtime/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {

InputPlayer::InputPlayer(World& world, std::vector<InputStep> steps, InputRecorder* recorder)
    : world_(world), recorder_(recorder) {
  // An axis keeps its value until its next step: the latest-added hold wins, so add in time order.
  std::stable_sort(steps.begin(), steps.end(), [](const InputStep& a, const InputStep& b) { return a.at < b.at; });
  auto& script = world.GetInput().AddSource(std::make_unique<ScriptedInput>());
  using Moment = ScriptedInput::Moment;
  // Walking the sorted steps also leaves clicks_ in time order, which the single forward index in
  // AfterLateUpdate relies on.
  for (InputStep& step : steps) {
    const Moment at = Moment::Seconds(step.at);
    switch (step.kind) {
      case InputStep::Kind::Axis: script.HoldAxis(step.name, step.value, at, Moment::Never()); break;
      case InputStep::Kind::Press: script.Tap(at, step.name); break;
      // The end is an absolute time: at 1.5 with 0.5 seconds releases at 2.0.
      case InputStep::Kind::Hold: script.HoldButton(step.name, at, Moment::Seconds(step.at + step.seconds)); break;
      case InputStep::Kind::Click: clicks_.push_back(std::move(step)); break;
    }
  }
}

void InputPlayer::AfterLateUpdate(float) {
  const Time& time = world_.GetTime();
  // Clicks that fall due in the same frame all run in it; the loop stops at the first one still
  // ahead.
  while (nextClick_ < clicks_.size() &&
         ScriptedInput::Moment::Seconds(clicks_[nextClick_].at).Reached(time.FrameCount(), time.GameTime())) {
    Click(clicks_[nextClick_++]);
  }
}

void InputPlayer::Click(const InputStep& step) {
  // Recorded before the lookup, so a click that finds nothing is still part of the recording.
  if (recorder_) recorder_->Click(step.name);
  const std::string what = "Scripted click on '" + step.name + "'";
  const std::vector<GameObject*> candidates = world_.Graph().FindCandidates(step.name, true);
  if (candidates.empty()) {
    Log::Warning(what + ": no such object");
    return;
  }
  GameObject* target = candidates.front();
  if (candidates.size() > 1) Log::Warning(what + ": " + SceneSearch::AmbiguityNote(candidates), target);
  EventSystem* events = EventSystem::Current(world_.Graph());
  if (!events) {
    Log::Warning(what + ": input is blocked (no EventSystem is enabled)");
  } else if (!events->Press(*target)) {
    Log::Warning(what + ": nothing took the click (inactive, or a canvas group blocks it)", target);
  }
}

}  // namespace engine
