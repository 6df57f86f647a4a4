/*
 * Handles the main menu's button presses and the timed change to the level selection. Play starts
 * the Loading routine, which waits, begins the scene load and then refreshes the read-out each
 * frame until the load is done. The rating, more-games and advert requests are passed on to
 * AddsCalling, while the privacy page is opened here through the platform.
 */
#include "game/flow/MainMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/platform/PlatformServices.h"
#include "game/flow/LoadingReadout.h"
#include "game/hub/ScreenViewSender.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AddIds.h"
#include "game/services/AddsCalling.h"

namespace game {

void MainMenu::Reflect(engine::TypeBuilder<MainMenu>& t) {
  t.about("The main menu's buttons: play, more games, rating and the privacy page")
      .field("loading", &MainMenu::loading).about("The loading screen, shown by Play")
      .field("loadingSlider", &MainMenu::loadingSlider).about("Loading progress, 0 to 1")
      .field("LoadingText", &MainMenu::LoadingText).about("Loading progress in percent")
      .op("Play", &MainMenu::Play).about("Shows the loading screen and opens \"Level_Selection\" after 1.5 s")
      .op("PlayAudio", &MainMenu::PlayAudio).about("Does nothing")
      .op("MoreGames", &MainMenu::MoreGames).about("Opens the more-games page (the rating page in family and Amazon builds)")
      .op("RateUs", &MainMenu::RateUs).about("Opens the store's rating page")
      .op("PrivacyPolicy", &MainMenu::PrivacyPolicy).about("Opens the privacy-policy page (the setting links.privacyPolicy), except in Amazon builds");
}
REGISTER_COMPONENT(MainMenu);

void MainMenu::Start() {
  World().Platform().SetPointerFree(true);
  // Play's delay counts game time, so a time scale of 0 carried over from another scene would keep
  // the wait from ending.
  Time().SetTimeScale(1.0f);
  myAudio = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
  ScreenViewSender::Send(World(), kScreenName);
}

void MainMenu::Play() {
  if (loading) loading->SetActive(true);
  StartRoutine(Loading(kNextScene));
  AddsCalling::Show_Ads(World());
}

void MainMenu::PlayAudio() {}

void MainMenu::MoreGames() { AddsCalling::More_Games(World()); }

void MainMenu::RateUs() { AddsCalling::Show_Rating(World()); }

void MainMenu::PrivacyPolicy() {
  if (ReadPref(World(), PrefKeys::AmazonAds) != 0) return;
  const AddIds ids = AddIds::Of(World());
  // The address is tested first, and an empty one opens nothing.
  if (!AddIds::Required(ids.privacyPolicy, "links.privacyPolicy").empty()) World().Platform().OpenUrl(ids.privacyPolicy);
}

// The name is held by value so that it stays valid across the suspensions.
engine::Routine MainMenu::Loading(std::string levelName) {
  co_await engine::WaitForSeconds(kLoadDelaySeconds);
  const engine::AsyncOperation operation = World().Scenes().LoadSceneAsync(levelName);
  while (!operation.IsDone()) {
    // A progress of 0.45 gives 0.45 / 0.9 = 0.5, shown as a half-full slider and "50%". Nothing is
    // written after the load is done, so the last figure shown may be below 100%.
    ShowProgress(levelName, operation.Progress(), loadingSlider.Get(), LoadingText.Get(), this);
    co_await engine::NextFrame();
  }
  co_await engine::NextFrame();
}

}  // namespace game
