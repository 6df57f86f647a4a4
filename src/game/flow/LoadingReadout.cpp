#include "game/flow/LoadingReadout.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

namespace game {

void ShowProgress(float progress, engine::Slider* slider, engine::Text* label) {
  if (slider) slider->SetValue(UIManager::SliderValue(progress));
  if (label) label->SetText(UIManager::PercentText(progress));
}

}  // namespace game
