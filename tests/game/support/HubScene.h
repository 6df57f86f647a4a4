#pragma once
// The frame of a gameplay scene that game tests build on, as scene text:
//   Hub      GameManager, its Player the object below
//   Player   tagged "Player" at (0, 0, -10): Animator (no controller), ControllerInputManager, a capsule collider (0.4 m
//            radius, 1.8 m tall) on a kinematic Rigidbody, so trigger zones see it
//   HUD      UIManager wired to its children: Action (Button), Controls and Indicators
//            (CanvasGroup), Pause and Complete (inactive panels), Loading (inactive, with Slider
//            and Text)
// Tests add their own root objects after these.

#include <string>
#include <string_view>

namespace testing_support {

// `moreObjects`: further entries of the scene's `objects:` list, indented as its entries are
// ("  - name: ...").
std::string HubScene(std::string_view moreObjects = {});
// The HUD alone: no hub, no player.
std::string HudScene(std::string_view moreObjects = {});

}  // namespace testing_support
