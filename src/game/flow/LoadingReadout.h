#pragma once
// The loading read-out the menus and the environment loader share: the slider at
// progress / 0.9 (0..1) and the label at that fraction in percent, rounded, with "%" (the HUD's
// read-out). Either widget may be absent.

#include <string>

namespace engine {
class Object;
class Slider;
class Text;
}  // namespace engine

namespace game {

// Shows the read-out and writes it to the log ("Loading Main Menu: 33%") for the transcript.
void ShowProgress(const std::string& scene, float progress, engine::Slider* slider, engine::Text* label,
                  const engine::Object* context);
// The log line alone, for read-outs formatted their own way.
void LogProgress(const std::string& scene, const std::string& percent, const engine::Object* context);

}  // namespace game
