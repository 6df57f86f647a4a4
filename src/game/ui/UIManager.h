#pragma once
// UIManager: the gameplay HUD. Fades the controls and indicators out while the view is focused
// elsewhere and back in afterwards, takes the player's control with that focus, and carries the
// gameplay buttons: pause, resume, next level, skip level, load a scene with a progress read-out,
// rate.
//
// The loading routine writes each read-out to the log ("Loading GamePlay: 33%"), as the other
// loaders do.
//
// Choices of this HUD:
// - The fader ticks from the hub's tick list; in a scene without a hub it ticks from a routine of
//   its own, so the controls Init hides still fade in.
// - The groups the fader fades take input only while they are not faded out: from Focus(true)
//   on, the controls and indicators neither take nor block clicks (a faded-out Pause button
//   would otherwise work over the completion panel); from Focus(false) on they take them again,
//   while they fade back in, as they do at Init.
// - Next, SkipLevel and Restart are ignored (and the log says so) while the level load that Next
//   or SkipLevel started is pending: a double tap is not a request to skip a level.

#include <string>
#include <vector>

#include "engine/scene/AsyncOperation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hub/HubManager.h"
#include "game/hub/IUpdateOptimizer.h"

namespace game {

// Instance(world): the HUD of `world`'s loaded scenes; may be absent.
class UIManager : public HubManager<UIManager, engine::InstanceRead::Searching>, public IUpdateOptimizer {
 public:
  bool InitFromGameManager = true;
  engine::Ref<engine::Button> ActionButton;
  engine::Ref<engine::CanvasGroup> ControlsGroup;
  engine::Ref<engine::CanvasGroup> HUDIndicatorGroup;
  engine::Ref<engine::Text> RewardCoinsTxt;
  engine::Ref<engine::Text> MissionRewardTxt;
  engine::Ref<engine::GameObject> MissionCompletePanel;
  engine::Ref<engine::GameObject> MissionFailedPanel;
  engine::Ref<engine::GameObject> PausePanel;
  engine::Ref<engine::GameObject> Loading;
  engine::Ref<engine::Slider> LoadingSlider;
  engine::Ref<engine::Text> LoadingText;
  engine::Ref<engine::GameObject> missionBrief;

  void Init();
  void Focus(bool focus);
  void MissionComplete(int coins);
  void Pause();
  void Resume();
  void Next();
  void SkipLevel();
  void LoadScene(const std::string& scene);
  // No effect, besides being ignored like Next during a level load.
  void Restart();
  void RateUs();
  static float BoolFloat(bool value, float positive, float negative);
  static bool FloatBool(float value, float positive, float negative);
  // The levels Next (and so SkipLevel) may go to from `level`: the following one up to level 5,
  // then 1 or 2 at random.
  static std::vector<int> NextLevels(int level);

  void TickUpdate() override;
  // The loading read-out for a load's progress: slider value 0..1 and percent text ("50%").
  static float SliderValue(float progress);
  static std::string PercentText(float progress);
  bool IsFocus() const { return isFocus_; }
  // The load the loading routine follows; empty before one starts.
  const engine::AsyncOperation& Operation() const { return operation_; }

  // Scene names this HUD loads.
  static constexpr const char* kGameplayScene = "GamePlay";
  static constexpr float kPausedTimeScale = 0.001f;

  static void Reflect(engine::TypeBuilder<UIManager>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine LoadingRoutine(std::string scene);
  engine::Routine FadeWithoutHub();
  // Sets the faded groups' interactable and blocksRaycasts to follow the focus.
  void FadedGroupsTakeInput();
  // Next without the check for a pending level load.
  void AdvanceLevel();
  // True, after logging that `press` was ignored, while the level load is pending.
  bool IgnoredWhileLoading(const char* press) const;

  engine::AsyncOperation operation_;
  engine::AsyncOperation levelLoad_;  // the load Next or SkipLevel started
  engine::RoutineId fader_;           // ticks the fader when there is no hub
  bool isFocus_ = false;
};

}  // namespace game
