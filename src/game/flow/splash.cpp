/*
 * Start sets keep-awake and schedules wait under the string "wait", the name Reflect also
 * registers for it, so renaming the operation means changing both places; nothing here cancels the
 * pending call.
 */
#include "game/flow/splash.h"

#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/platform/PlatformServices.h"

namespace game {

void splash::Reflect(engine::TypeBuilder<splash>& t) {
  t.about("The splash screen: keeps the screen awake and opens \"Main Menu\" after 8 seconds")
      .op("wait", &splash::wait).about("Opens \"Main Menu\" now, replacing every scene");
}
REGISTER_COMPONENT(splash);

void splash::Start() {
  World().Platform().SetKeepAwake(true);
  Invoke("wait", kShowSeconds);
}

void splash::wait() { World().Scenes().LoadScene(kNextScene); }

}  // namespace game
