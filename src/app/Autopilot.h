#pragma once
// Autopilot: plays through the same UI a person uses. Each frame it looks at the HUD and, after a
// human-like pause of a second, presses what a player would press: the action button when it is
// shown, and Next on the completion panel.

#include "engine/core/Object.h"
#include "engine/runtime/EngineSystem.h"

namespace engine {
class Button;
class InputRecorder;
class World;
}

namespace app {

class Autopilot final : public engine::EngineSystem {
 public:
  static constexpr double kReactionSeconds = 1.0;
  // Plays `world`, whose system it becomes: world.AddSystem<Autopilot>(world). Its presses are
  // reported to `recorder` (play --record) as clicks, when there is one; it must outlive them.
  explicit Autopilot(engine::World& world, engine::InputRecorder* recorder = nullptr)
      : world_(world), recorder_(recorder) {}
  void AfterLateUpdate(float deltaTime) override;

 private:
  // Presses `button` once it has been pressable for kReactionSeconds.
  void Consider(engine::Button* button, const char* what, double now);

  engine::World& world_;
  engine::InputRecorder* recorder_;
  engine::Ref<engine::Button> waitingFor_;
  engine::Ref<engine::Button> pressed_;
  double seenSince_ = 0.0;
};

}  // namespace app
