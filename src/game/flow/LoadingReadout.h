#pragma once
// The loading read-out the menus and the environment loader share: the slider at
// progress / 0.9 (0..1) and the label at that fraction in percent, rounded, with "%" (the HUD's
// read-out). Either widget may be absent.

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

void ShowProgress(float progress, engine::Slider* slider, engine::Text* label);

}  // namespace game
