/*
 * Builds scene text by joining fixed YAML fragments and the caller's own entries under a single
 * `objects:` key. Nothing is parsed here, so the indentation and line breaks of each piece decide
 * whether the whole can be loaded.
 */
#include "game/support/HubScene.h"

namespace testing_support {
namespace {
// The literal opens with a line break, which ends the `objects:` line before it, and closes with
// one, so the next fragment starts on its own line.
constexpr std::string_view kHubAndPlayer = R"(
  - name: Hub
    components: [GameManager: {Player: Player}]
  - name: Player
    tag: Player
    transform: {position: [0, 0, -10]}
    components:
      - Animator: {}
      - ControllerInputManager: {}
      - CapsuleCollider: {radius: 0.4, height: 1.8}
      - Rigidbody: {isKinematic: true, useGravity: false}
)";
// The paths start at the root object, so renaming HUD or a child means changing its path here too.
constexpr std::string_view kHud = R"(
  - name: HUD
    components:
      - UIManager:
          ActionButton: HUD/Action
          ControlsGroup: HUD/Controls
          HUDIndicatorGroup: HUD/Indicators
          PausePanel: HUD/Pause
          MissionCompletePanel: HUD/Complete
          Loading: HUD/Loading
          LoadingSlider: HUD/Loading/Slider
          LoadingText: HUD/Loading/Text
    children:
      - {name: Action, components: [Button: {}]}
      - {name: Controls, components: [CanvasGroup: {}]}
      - {name: Indicators, components: [CanvasGroup: {}]}
      - {name: Pause, active: false}
      - {name: Complete, active: false}
      - name: Loading
        active: false
        children:
          - {name: Slider, components: [Slider: {}]}
          - {name: Text, components: [Text: {}]}
)";
}  // namespace

std::string HubScene(std::string_view moreObjects) {
  return "objects:" + std::string(kHubAndPlayer) + std::string(kHud) + std::string(moreObjects);
}

std::string HudScene(std::string_view moreObjects) { return "objects:" + std::string(kHud) + std::string(moreObjects); }

}  // namespace testing_support
