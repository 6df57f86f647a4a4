#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/random/Random.h"
#include "engine/reflect/Reflection.h"
#include "game/characters/ControllerInputManager.h"
#include "game/hub/ScreenViewSender.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/SystemServices.h"
#include "game/characters/ControllerInputManager.h"
#include "engine/core/ManagerInstance.h"
#include "game/hub/ScreenViewSender.h"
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

UIManager* UIManager::Instance(engine::World& world) { return engine::ManagerInstance<UIManager>::Searching(world.Graph()); }

void UIManager::Awake() {
  engine::ManagerInstance<UIManager>::Claim(*this);
  initFromHub_ = RegisterInit(*this, InitFromGameManager);
}

void UIManager::Start() {
  if (!initFromHub_) Init();
}

void UIManager::OnEnable() {
  AddUpdate();
  if (!GameManager::Instance(World())) fader_ = StartRoutine(FadeWithoutHub());
}

void UIManager::OnDisable() {
  RemoveUpdate();
  if (fader_) StopRoutine(fader_);
  fader_ = {};
}

engine::Routine UIManager::FadeWithoutHub() {
  // After a wait, like the hub's ticks: the first runs in the frame of Init.
  while (true) {
    co_await engine::NextFrame();
    TickUpdate();
  }
}

void UIManager::Init() {
  if (ControlsGroup) ControlsGroup->SetAlpha(0.0f);
  if (ActionButton) ActionButton->GetGameObject().SetActive(false);
}

void UIManager::Focus(bool focus) {
  isFocus = focus;
  GameManager* hub = GameManager::Instance(World());
  if (ControllerInputManager* controller = hub ? hub->Controller() : nullptr) controller->CanControl = !focus;
}

void UIManager::MissionComplete(int Coins) {
  (void)Coins;  // the reward is carried, not shown
  if (MissionCompletePanel) MissionCompletePanel->SetActive(true);
  AddsCalling::Show_Ads(World());
  Focus(true);
}

void UIManager::Pause() {
  Time().SetTimeScale(kPausedTimeScale);
  if (PausePanel) PausePanel->SetActive(true);
  AddsCalling::Show_Ads(World());
}

void UIManager::Resume() {
  Time().SetTimeScale(1.0f);
  if (PausePanel) PausePanel->SetActive(false);
}

void UIManager::Next() {
  if (!IgnoredWhileLoading("Next")) AdvanceLevel();
}

void UIManager::AdvanceLevel() {
  const int level = ReadPref(World(), PrefKeys::Activity);
  const int next = level > 4 ? World().GetRandom().Range(1, 3) : level + 1;
  WritePref(World(), PrefKeys::Activity, next);
  LoadScene(kGameplayScene);
  levelLoad_ = operation;
}

void UIManager::SkipLevel() {
  if (IgnoredWhileLoading("SkipLevel") || !World().System().InternetReachable()) return;
  const int unlocked = ReadPref(World(), PrefKeys::UnLockedActivity);
  if (unlocked <= 4) WritePref(World(), PrefKeys::UnLockedActivity, unlocked + 1);
  const std::string screen = "Activity " + std::to_string(ReadPref(World(), PrefKeys::Activity) + 1) + " Skipped";
  ScreenViewSender::Send(World(), screen);
  AdvanceLevel();
  AddsCalling::Show_Rewarded_Ads(World());
}

void UIManager::Restart() { IgnoredWhileLoading("Restart"); }

bool UIManager::IgnoredWhileLoading(const char* press) const {
  if (levelLoad_.IsDone()) return false;
  engine::Log::Info(std::string(press) + " ignored: the level load already started is still pending", this);
  return true;
}

void UIManager::LoadScene(const std::string& str) { StartRoutine(LoadingRoutine(str)); }

void UIManager::RateUs() { AddsCalling::Show_Rating(World()); }

float UIManager::BoolFloat(bool Value, float PositiveValue, float NegativeValue) {
  return Value ? PositiveValue : NegativeValue;
}

bool UIManager::FloatBool(float value, float PositiveValue, float NegativeValue) {
  (void)NegativeValue;
  return engine::Approximately(value, PositiveValue);
}

void UIManager::TickUpdate() {
  const float step = Time().DeltaTime();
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
  Time().SetTimeScale(1.0f);
  if (Loading) Loading->SetActive(true);
  operation = World().Scenes().LoadSceneAsync(scene);
  while (!operation.IsDone()) {
    if (LoadingSlider) LoadingSlider->SetValue(SliderValue(operation.Progress()));
    if (LoadingText) LoadingText->SetText(PercentText(operation.Progress()));
    co_await engine::NextFrame();
  }
}

}  // namespace game
