#include "app/Autopilot.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/World.h"
#include "engine/trace/InputRecorder.h"
#include "engine/ui/Button.h"
#include "game/ui/UIManager.h"

namespace app {
namespace {
engine::Button* Pressable(engine::Button* button) {
  return button && button->IsActiveAndEnabled() && button->IsInteractable() ? button : nullptr;
}

engine::Button* NextButtonOf(const engine::GameObject* panel) {
  if (!panel || !panel->ActiveInHierarchy()) return nullptr;
  const engine::Transform* next = panel->GetTransform().Find("Next");
  return next ? next->GetGameObject().GetComponent<engine::Button>() : nullptr;
}
}  // namespace

void Autopilot::AfterLateUpdate(float) {
  const double now = world_.GetTime().UnscaledTime();
  game::UIManager* hud = game::UIManager::Instance(world_);
  if (!hud) return;
  if (engine::Button* next = Pressable(NextButtonOf(hud->MissionCompletePanel.Get()))) {
    Consider(next, "Next", now);
  } else if (engine::Button* action = Pressable(hud->ActionButton.Get())) {
    Consider(action, "the action button", now);
  } else {
    waitingFor_.Reset();
  }
}

void Autopilot::Consider(engine::Button* button, const char* what, double now) {
  if (pressed_.Get() == button) return;  // once is enough: the scene it acts on may still be unloading
  if (waitingFor_.Get() != button) {
    waitingFor_ = engine::Ref<engine::Button>(button);
    seenSince_ = now;
    engine::Log::Info(std::string("Autopilot sees ") + what);
    return;
  }
  if (now - seenSince_ < kReactionSeconds) return;
  waitingFor_.Reset();
  pressed_ = engine::Ref<engine::Button>(button);
  engine::Log::Info(std::string("Autopilot presses ") + what);
  if (recorder_) recorder_->Click(button->GetGameObject().Path());
  button->Click();
}

}  // namespace app
