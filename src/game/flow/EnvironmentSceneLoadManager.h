#pragma once
// EnvironmentSceneLoadManager: adds the gameplay scene's environment. On Init it reads
// "EnironmentIndex", and loads that entry of sceneName additively in the background behind the
// HUD's loading screen, holding the player's rigid body kinematic until the environment is in;
// the environment then becomes the active scene and the body falls under physics again.
//
// An index with no entry loads nothing, leaves the loading screen and the body alone, and says
// so in the log.
//
// Manager pattern: Instance is the searching form; Init runs from the hub's first frame, or on
// the loader's own first frame without a hub or with InitFromGameManager clear.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

namespace game {

class EnvironmentSceneLoadManager : public engine::Component {
 public:
  // The loader of `world`'s loaded scenes; may be absent.
  static EnvironmentSceneLoadManager* Instance(engine::World& world);

  bool InitFromGameManager = true;
  std::vector<std::string> sceneName;

  void Init();
  void LoadScene(const std::string& str);
  // The load under way or last made; empty before one starts.
  const engine::AsyncOperation& Operation() const { return operation; }

  static void Reflect(engine::TypeBuilder<EnvironmentSceneLoadManager>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine LoadEnvironment(std::string str);

  engine::Ref<UIManager> m_UIManager;
  engine::AsyncOperation operation;
  engine::Ref<engine::Rigidbody> playerBody_;
  engine::Ref<engine::GameObject> Loading;
  engine::Ref<engine::Slider> LoadingSlider;
  engine::Ref<engine::Text> LoadingText;
  bool initFromHub_ = false;
};

}  // namespace game
