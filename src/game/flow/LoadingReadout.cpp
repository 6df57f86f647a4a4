/*
 * Turns one raw progress value into slider position, label text and log line, with UIManager doing
 * the conversion for both widgets.
 */
#include "game/flow/LoadingReadout.h"

#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

namespace game {

void ShowProgress(const std::string& scene, float progress, engine::Slider* slider, engine::Text* label,
                  const engine::Object* context) {
  const std::string percent = UIManager::PercentText(progress);
  if (slider) slider->SetValue(UIManager::SliderValue(progress));
  if (label) label->SetText(percent);
  // Logged even when both widgets are absent, so a caller that runs every frame writes a line
  // every frame.
  LogProgress(scene, percent, context);
}

void LogProgress(const std::string& scene, const std::string& percent, const engine::Object* context) {
  engine::Log::Info("Loading " + scene + ": " + percent, context);
}

}  // namespace game
