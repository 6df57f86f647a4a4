#pragma once
// InputPlayer: plays an InputScript into a World. Axes, presses and holds go through a
// ScriptedInput source of the World's Input, so the game reads them as it reads a keyboard;
// clicks are pointer clicks through the scene's current EventSystem, after the frame's late
// work (where a person's click lands), and so honour canvas groups that block input. A click
// that reaches nothing is logged as a warning. A click's path is looked up as
// SceneSearch::FindCandidates takes it ("SCENE:PATH" for one scene); a bare name that several
// objects have is a warning, and the first is clicked. Every click is reported to the recorder,
// if any.

#include <vector>

#include "engine/runtime/EngineSystem.h"
#include "engine/inputscript/InputScript.h"

namespace engine {

class InputRecorder;
class World;

class InputPlayer final : public EngineSystem {
 public:
  // `recorder` may be absent; it must outlive this player.
  InputPlayer(World& world, std::vector<InputStep> steps, InputRecorder* recorder = nullptr);
  void AfterLateUpdate(float deltaTime) override;

 private:
  void Click(const InputStep& step);

  World& world_;
  std::vector<InputStep> clicks_;  // in time order
  size_t nextClick_ = 0;
  InputRecorder* recorder_;
};

}  // namespace engine
