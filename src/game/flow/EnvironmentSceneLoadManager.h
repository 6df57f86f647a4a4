#pragma once
// EnvironmentSceneLoadManager: adds the gameplay scene's environment. On Init it reads
// "EnironmentIndex", and loads that entry of sceneName additively in the background behind the
// HUD's loading screen, holding the player's rigid body kinematic until the environment is in;
// the environment then becomes the active scene and the body falls under physics again.
//
// An index with no entry loads nothing, leaves the loading screen and the body alone, and says
// so in the log.
//
// Manager pattern (HubManager): Instance is the searching form; Init runs from the hub's first
// frame, or on the loader's own first frame without a hub or with InitFromGameManager clear.

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hub/HubManager.h"
#include "game/ui/UIManager.h"

namespace game {

// Instance(world): the loader of `world`'s loaded scenes; may be absent.
class EnvironmentSceneLoadManager : public HubManager<EnvironmentSceneLoadManager, engine::InstanceRead::Searching> {
 public:
  bool InitFromGameManager = true;
  std::vector<std::string> sceneName;

  void Init();
  void LoadScene(const std::string& scene);
  // The load under way or last made; empty before one starts.
  const engine::AsyncOperation& Operation() const { return operation_; }

  static void Reflect(engine::TypeBuilder<EnvironmentSceneLoadManager>& t);

 private:
  engine::Routine LoadEnvironment(std::string scene);

  // The references are set by Init; each may be absent.
  engine::Ref<UIManager> ui_;
  engine::AsyncOperation operation_;
  engine::Ref<engine::Rigidbody> playerBody_;
  engine::Ref<engine::GameObject> loading_;
  engine::Ref<engine::Slider> loadingSlider_;
  engine::Ref<engine::Text> loadingText_;
};

}  // namespace game
