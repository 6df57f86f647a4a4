#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflection.h"
#include "game/characters/ControllerInputManager.h"
#include "game/hub/ScreenViewSender.h"
#include "engine/runtime/World.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AddsCalling.h"

namespace game {

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
  t.field("InitFromGameManager", &UIManager::InitFromGameManager)
      .field("ActionButton", &UIManager::ActionButton)
      .field("ControlsGroup", &UIManager::ControlsGroup)
      .field("HUDIndicatorGroup", &UIManager::HUDIndicatorGroup)
      .field("RewardCoinsTxt", &UIManager::RewardCoinsTxt)
      .field("MissionRewardTxt", &UIManager::MissionRewardTxt)
      .field("MissionCompletePanel", &UIManager::MissionCompletePanel)
      .field("MissionFailedPanel", &UIManager::MissionFailedPanel)
      .field("PausePanel", &UIManager::PausePanel)
      .field("Loading", &UIManager::Loading)
      .field("LoadingSlider", &UIManager::LoadingSlider)
      .field("LoadingText", &UIManager::LoadingText)
      .field("missionBrief", &UIManager::missionBrief)
      .op("Init", &UIManager::Init)
      .op("Focus", &UIManager::Focus)
      .op("MissionComplete", &UIManager::MissionComplete)
      .op("Pause", &UIManager::Pause)
      .op("Resume", &UIManager::Resume)
      .op("Next", &UIManager::Next)
      .op("SkipLevel", &UIManager::SkipLevel)
      .op("LoadScene", &UIManager::LoadScene)
      .op("Restart", &UIManager::Restart)
      .op("RateUs", &UIManager::RateUs);
}
REGISTER_COMPONENT(UIManager);

void UIManager::Awake() {
  ManagerInstance<UIManager>::Claim(*this);
  initFromHub_ = RegisterInit(*this, InitFromGameManager);
}

void UIManager::Start() {
  if (!initFromHub_) Init();
}

void UIManager::Init() {
  if (ControlsGroup) ControlsGroup->SetAlpha(0.0f);
  if (ActionButton) ActionButton->GetGameObject().SetActive(false);
}

void UIManager::Focus(bool focus) {
  isFocus = focus;
  GameManager* hub = GameManager::Instance();
  if (ControllerInputManager* controller = hub ? hub->Controller() : nullptr) controller->CanControl = !focus;
}

void UIManager::MissionComplete(int Coins) {
  (void)Coins;  // the reward is carried, not shown
  if (MissionCompletePanel) MissionCompletePanel->SetActive(true);
  AddsCalling::Show_Ads();
  Focus(true);
}

void UIManager::Pause() {
  engine::World::Current().GetTime().SetTimeScale(kPausedTimeScale);
  if (PausePanel) PausePanel->SetActive(true);
  AddsCalling::Show_Ads();
}

void UIManager::Resume() {
  engine::World::Current().GetTime().SetTimeScale(1.0f);
  if (PausePanel) PausePanel->SetActive(false);
}

void UIManager::Next() {
  const int level = ReadPref(PrefKeys::Activity);
  const int next = level > 4 ? engine::World::Current().GetRandom().Range(1, 3) : level + 1;
  WritePref(PrefKeys::Activity, next);
  LoadScene(kGameplayScene);
}

void UIManager::SkipLevel() {
  if (!engine::World::Current().System().InternetReachable()) return;
  const int unlocked = ReadPref(PrefKeys::UnLockedActivity);
  if (unlocked <= 4) WritePref(PrefKeys::UnLockedActivity, unlocked + 1);
  const std::string screen = "Activity " + std::to_string(ReadPref(PrefKeys::Activity) + 1) + " Skipped";
  if (ScreenViewSender* sender = ScreenViewSender::Current()) sender->SendScreenView(screen);
  Next();
  AddsCalling::Show_Rewarded_Ads();
}

void UIManager::LoadScene(const std::string& str) { StartRoutine(LoadingRoutine(str)); }

void UIManager::RateUs() { AddsCalling::Show_Rating(); }

float UIManager::BoolFloat(bool Value, float PositiveValue, float NegativeValue) {
  return Value ? PositiveValue : NegativeValue;
}

bool UIManager::FloatBool(float value, float PositiveValue, float NegativeValue) {
  (void)NegativeValue;
  return engine::Approximately(value, PositiveValue);
}

void UIManager::TickUpdate() {
  const float step = engine::World::Current().GetTime().DeltaTime();
  const float target = isFocus ? 0.0f : 1.0f;
  for (const auto& group : {ControlsGroup, HUDIndicatorGroup}) {
    if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(engine::MoveTowards(g->Alpha(), target, step));
  }
}

float UIManager::SliderValue(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

std::string UIManager::PercentText(float progress) {
  return std::to_string(static_cast<int>(std::lround(SliderValue(progress) * 100.0f))) + "%";
}

engine::Routine UIManager::LoadingRoutine(std::string scene) {
  engine::World& world = engine::World::Current();
  world.GetTime().SetTimeScale(1.0f);
  if (Loading) Loading->SetActive(true);
  operation = world.Scenes().LoadSceneAsync(scene);
  while (!operation.IsDone()) {
    if (LoadingSlider) LoadingSlider->SetValue(SliderValue(operation.Progress()));
    if (LoadingText) LoadingText->SetText(PercentText(operation.Progress()));
    co_await engine::NextFrame();
  }
}

}  // namespace game
