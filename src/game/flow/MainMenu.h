#pragma once
// MainMenu: the main-menu scene's buttons. Play shows the loading screen, requests an
// interstitial at once, and 1.5 seconds of game time later loads "Level_Selection" in the
// background with a progress read-out.
//
// The privacy-policy page is the setting "links.privacyPolicy", opened only for builds outside
// the Amazon store; the address is handed to the system as given and never interpreted.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class MainMenu : public engine::Component {
 public:
  static constexpr const char* kNextScene = "Level_Selection";
  static constexpr const char* kScreenName = "Main Menu";
  static constexpr float kLoadDelaySeconds = 1.5f;

  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::Slider> loadingSlider;
  engine::Ref<engine::Text> LoadingText;

  void Play();
  void PlayAudio();
  void MoreGames();
  void RateUs();
  void PrivacyPolicy();

  static void Reflect(engine::TypeBuilder<MainMenu>& t);

 protected:
  void Start() override;

 private:
  engine::Routine Loading(std::string levelName);

  engine::Ref<engine::AudioSource> myAudio;
};

}  // namespace game
