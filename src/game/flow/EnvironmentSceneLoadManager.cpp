/*
 * Turns the stored environment index into a scene name and adds that scene to the running world.
 * Init gathers the HUD widgets and the player's body, then calls LoadScene, which starts the
 * LoadEnvironment routine. The routine polls operation_ once a frame and works through the
 * references Init stored, so without a prior Init the scene loads with no loading screen and no
 * hold on the body.
 */
#include "game/flow/EnvironmentSceneLoadManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/LoadingReadout.h"
#include "game/hub/GameManager.h"
#include "game/progress/PrefKeys.h"

namespace game {

void EnvironmentSceneLoadManager::Reflect(engine::TypeBuilder<EnvironmentSceneLoadManager>& t) {
  t.about("Adds the environment scene chosen by \"EnironmentIndex\", holding the player still while it loads")
      .field("InitFromGameManager", &EnvironmentSceneLoadManager::InitFromGameManager)
      .about("Initialise from the GameManager's first frame instead of its own")
      .field("sceneName", &EnvironmentSceneLoadManager::sceneName).about("Environment scene names, indexed by \"EnironmentIndex\"")
      .op("Init", &EnvironmentSceneLoadManager::Init).about("Loads the environment the preferences choose")
      .op("LoadScene", &EnvironmentSceneLoadManager::LoadScene).about("Adds the named environment scene behind the loading screen");
}
REGISTER_COMPONENT(EnvironmentSceneLoadManager);

void EnvironmentSceneLoadManager::Init() {
  UIManager* hud = UIManager::Instance(World());
  ui_ = engine::Ref<UIManager>(hud);
  GameManager* hub = GameManager::Instance(World());
  engine::Animator* player = hub ? hub->Player.Get() : nullptr;
  playerBody_ = engine::Ref<engine::Rigidbody>(player ? player->GetComponent<engine::Rigidbody>() : nullptr);
  // A missing HUD does not stop the load: the routine checks the loading screen before use and the
  // read-out accepts absent widgets.
  if (hud) {
    loading_ = hud->Loading;
    loadingSlider_ = hud->LoadingSlider;
    loadingText_ = hud->LoadingText;
  }
  const int index = ReadPref(World(), PrefKeys::EnvironmentIndex);
  // With 3 names, 0 to 2 pass, while -1 and 3 take the warning path.
  if (index < 0 || index >= static_cast<int>(sceneName.size())) {
    engine::Log::Warning("EnvironmentSceneLoadManager: no environment at \"EnironmentIndex\" " + std::to_string(index) +
                             " (sceneName has " + std::to_string(sceneName.size()) + " entries); none is loaded",
                         this);
    return;
  }
  LoadScene(sceneName[static_cast<size_t>(index)]);
}

void EnvironmentSceneLoadManager::LoadScene(const std::string& scene) { StartRoutine(LoadEnvironment(scene)); }

// The name is taken by value because the routine outlives the LoadScene call; a reference could
// dangle after the first co_await.
engine::Routine EnvironmentSceneLoadManager::LoadEnvironment(std::string scene) {
  Time().SetTimeScale(1.0f);
  if (loading_) loading_->SetActive(true);
  if (engine::Rigidbody* body = playerBody_.Get()) body->isKinematic = true;
  operation_ = World().Scenes().LoadSceneAsync(scene, engine::LoadMode::Additive);
  while (!operation_.IsDone()) {
    ShowProgress(scene, operation_.Progress(), loadingSlider_.Get(), loadingText_.Get(), this);
    co_await engine::NextFrame();
  }
  if (!operation_.Failed()) World().Scenes().SetActiveScene(scene);
  // The body is fetched again because it may have been destroyed during the load. This also runs
  // after a failed load.
  if (engine::Rigidbody* body = playerBody_.Get()) body->isKinematic = false;
  if (loading_) loading_->SetActive(false);
}

}  // namespace game
