/*
 * Runs the gameplay HUD: fading and input of the control groups, the panels, game time and level
 * changes. Focus sets the flag that TickUpdate fades towards frame by frame, while clicks are
 * switched at once. Next and SkipLevel share AdvanceLevel, which stores the new level before
 * LoadScene starts the loading routine. That routine puts its load in operation_, and AdvanceLevel
 * copies it to levelLoad_, which blocks further level buttons until the load is done.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/random/Random.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/platform/PlatformServices.h"
#include "game/hub/GameManager.h"
#include "game/hub/ScreenViewSender.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AddsCalling.h"

namespace game {
namespace {

// Next goes on in order from levels up to this one; after it, to level 1 or 2.
constexpr int kLastLevelInOrder = 4;

}  // namespace

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
  t.about("The gameplay HUD: controls, panels, pause and the loading screen")
      .field("InitFromGameManager", &UIManager::InitFromGameManager).about("Initialise from the GameManager's first frame instead of its own")
      .field("ActionButton", &UIManager::ActionButton).about("The HUD's action button, armed by interaction components")
      .field("ControlsGroup", &UIManager::ControlsGroup).about("The on-screen controls")
      .field("HUDIndicatorGroup", &UIManager::HUDIndicatorGroup).about("The HUD indicators")
      .field("RewardCoinsTxt", &UIManager::RewardCoinsTxt).about("Reward text of the completion panel")
      .field("MissionRewardTxt", &UIManager::MissionRewardTxt).about("Mission reward text")
      .field("MissionCompletePanel", &UIManager::MissionCompletePanel).about("Panel shown when the mission is complete")
      .field("MissionFailedPanel", &UIManager::MissionFailedPanel).about("Panel for a failed mission")
      .field("PausePanel", &UIManager::PausePanel).about("Panel shown while paused")
      .field("Loading", &UIManager::Loading).about("The loading screen")
      .field("LoadingSlider", &UIManager::LoadingSlider).about("Loading progress, 0 to 1")
      .field("LoadingText", &UIManager::LoadingText).about("Loading progress in percent")
      .field("missionBrief", &UIManager::missionBrief).about("The mission brief box")
      .op("Init", &UIManager::Init).about("Hides the controls and the action button")
      .op("Focus", &UIManager::Focus).about("True freezes the player's input (a panel or cutscene has focus), false gives it back")
      .op("MissionComplete", &UIManager::MissionComplete).about("Shows the completion panel and freezes input; the coin count is not used")
      .op("Pause", &UIManager::Pause).about("Nearly stops game time and shows the pause panel")
      .op("Resume", &UIManager::Resume).about("Restores game time and hides the pause panel")
      .op("Next", &UIManager::Next).about("Goes on to the next level")
      .op("SkipLevel", &UIManager::SkipLevel).about("Unlocks one more level and goes on to it")
      .op("LoadScene", &UIManager::LoadScene).about("Loads the named scene behind the loading screen")
      .op("Restart", &UIManager::Restart).about("Does nothing")
      .op("RateUs", &UIManager::RateUs).about("Opens the rating prompt");
}
REGISTER_COMPONENT(UIManager);

// The fader needs exactly one source of ticks: with both the hub and the routine running, it would
// move twice per frame. The choice is made each time the HUD is enabled, so a hub that appears
// later is not noticed by this check.
void UIManager::OnEnable() {
  AddUpdate();
  if (!GameManager::Instance(World())) fader_ = StartRoutine(FadeWithoutHub(), "HUD fader");
}

// Clearing the id lets the next OnEnable choose its tick source afresh and keeps a stopped routine
// from being stopped again.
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

// Only the controls start at zero alpha; the next ticks fade them in unless the view is focused.
// The indicators keep the alpha they have.
void UIManager::Init() {
  if (ControlsGroup) ControlsGroup->SetAlpha(0.0f);
  if (ActionButton) ActionButton->GetGameObject().SetActive(false);
  FadedGroupsTakeInput();
}

void UIManager::Focus(bool focus) {
  // Must be set before the groups are updated, since FadedGroupsTakeInput reads the flag.
  isFocus_ = focus;
  FadedGroupsTakeInput();
  GameManager* hub = GameManager::Instance(World());
  if (hub) hub->SetControlls(!focus);
}

void UIManager::MissionComplete(int coins) {
  (void)coins;  // the reward is carried, not shown
  if (MissionCompletePanel) MissionCompletePanel->SetActive(true);
  // The request does not wait for the ad, so the panel is already up and input is frozen in this
  // same call.
  AddsCalling::Show_Ads(World());
  Focus(true);
}

void UIManager::Pause() {
  Time().SetTimeScale(kPausedTimeScale);
  if (PausePanel) PausePanel->SetActive(true);
  AddsCalling::Show_Ads(World());
}

void UIManager::Resume() {
  // Returns to normal speed, not to the scale in force before Pause.
  Time().SetTimeScale(1.0f);
  if (PausePanel) PausePanel->SetActive(false);
}

void UIManager::Next() {
  if (!IgnoredWhileLoading("Next")) AdvanceLevel();
}

// Lists the possible targets without drawing one: level 4 gives {5}, level 5 gives {1, 2}. It has
// to change together with the draw in AdvanceLevel.
std::vector<int> UIManager::NextLevels(int level) {
  if (level > kLastLevelInOrder) return {1, 2};
  return {level + 1};
}

void UIManager::AdvanceLevel() {
  const int level = ReadPref(World(), PrefKeys::Activity);
  // The upper bound of the draw is exclusive, so the results are 1 and 2.
  const int next = level > kLastLevelInOrder ? World().GetRandom().Range(1, 3) : level + 1;
  // Stored before the load starts, so the new scene finds the new level.
  WritePref(World(), PrefKeys::Activity, next);
  LoadScene(kGameplayScene);
  // Relies on StartRoutine running the routine up to its first wait, so that operation_ is already
  // the new load. If the start were deferred, this would copy the previous operation and a double
  // tap would advance twice.
  levelLoad_ = operation_;
}

void UIManager::SkipLevel() {
  // Offline, a skip does nothing at all: no unlock, no report and no load. The pending-load test
  // runs first, so an ignored press is logged even without a connection.
  if (IgnoredWhileLoading("SkipLevel") || !World().Platform().InternetReachable()) return;
  const int unlocked = ReadPref(World(), PrefKeys::UnLockedActivity);
  // The count grows by one per skip and stops at 5: 4 becomes 5, and 5 is left alone.
  if (unlocked <= 4) WritePref(World(), PrefKeys::UnLockedActivity, unlocked + 1);
  // Has to be read before AdvanceLevel overwrites "Activity". A stored 2 is reported as "Activity
  // 3 Skipped".
  const std::string screen = "Activity " + std::to_string(ReadPref(World(), PrefKeys::Activity) + 1) + " Skipped";
  ScreenViewSender::Send(World(), screen);
  AdvanceLevel();
  AddsCalling::Show_Rewarded_Ads(World());
}

void UIManager::Restart() { IgnoredWhileLoading("Restart"); }

bool UIManager::IgnoredWhileLoading(const char* press) const {
  // Before any level load levelLoad_ is empty, and it has to count as done for the first press to
  // get through. A load started directly with LoadScene is not recorded here and blocks nothing.
  if (levelLoad_.IsDone()) return false;
  engine::Log::Info(std::string(press) + " ignored: the level load already started is still pending", this);
  return true;
}

void UIManager::LoadScene(const std::string& scene) { StartRoutine(LoadingRoutine(scene), "LoadScene"); }

void UIManager::RateUs() { AddsCalling::Show_Rating(World()); }

float UIManager::BoolFloat(bool value, float positive, float negative) { return value ? positive : negative; }

// Tests against `positive` alone, with a tolerance for rounding; a value that matches neither
// argument gives false.
bool UIManager::FloatBool(float value, float positive, float negative) {
  (void)negative;
  return engine::Approximately(value, positive);
}

void UIManager::TickUpdate() {
  // Alpha moves by one unit per second of delta time, so a full fade takes one second: a step of
  // 0.02 takes 1.0 to 0.98. MoveTowards stops at the target, which keeps alpha between 0 and 1.
  const float step = Time().DeltaTime();
  const float target = isFocus_ ? 0.0f : 1.0f;
  for (const auto& group : {ControlsGroup, HUDIndicatorGroup}) {
    if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(engine::MoveTowards(g->Alpha(), target, step));
  }
}

// Input follows the focus flag and not the alpha, so a group that is still half visible on its way
// out already ignores clicks.
void UIManager::FadedGroupsTakeInput() {
  for (const auto& group : {ControlsGroup, HUDIndicatorGroup}) {
    if (engine::CanvasGroup* g = group.Get()) {
      g->SetInteractable(!isFocus_);
      g->SetBlocksRaycasts(!isFocus_);
    }
  }
}

// A progress of 0.9 already counts as full: 0.45 gives 0.5, and anything above 0.9 is clamped to
// 1.
float UIManager::SliderValue(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

std::string UIManager::PercentText(float progress) {
  // Rounds to the nearest percent, where a plain cast would cut off: progress 0.6 gives 66.7 and
  // reads "67%".
  return std::to_string(static_cast<int>(std::lround(SliderValue(progress) * 100.0f))) + "%";
}

// The scene name is taken by value because the routine outlives the call that started it; a
// reference could dangle after the first wait.
engine::Routine UIManager::LoadingRoutine(std::string scene) {
  // A load may start from the pause panel, and the near-zero time scale would otherwise carry over
  // into the next scene.
  Time().SetTimeScale(1.0f);
  if (Loading) Loading->SetActive(true);
  operation_ = World().Scenes().LoadSceneAsync(scene);
  // Read-outs are written only while the load is pending, so the last one shown can be below 100%.
  while (!operation_.IsDone()) {
    const std::string percent = PercentText(operation_.Progress());
    if (LoadingSlider) LoadingSlider->SetValue(SliderValue(operation_.Progress()));
    if (LoadingText) LoadingText->SetText(percent);
    // The transcript's read-out line, as the menus and the environment loader write it.
    engine::Log::Info("Loading " + scene + ": " + percent, this);
    co_await engine::NextFrame();
  }
}

}  // namespace game
