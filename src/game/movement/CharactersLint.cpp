// Lint rule: a CharactersManager short of character models. Init binds kBoundModels entries of
// m_Characters to as many child models of the hub's player; with fewer, the character choice
// breaks at play time with an error that cannot say where the manager was written.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/scene/LintScene.h"
#include "game/hub/GameManager.h"
#include "game/movement/CharactersManager.h"

namespace game {
namespace {

void CharacterModels(engine::LintScene& scene) {
  constexpr size_t kNeeded = CharactersManager::kBoundModels;
  const std::string needed = std::to_string(kNeeded);
  for (const CharactersManager* manager : scene.All<CharactersManager>()) {
    if (manager->m_Characters.size() < kNeeded) {
      scene.Warn(*manager, "m_Characters",
                 "only " + std::to_string(manager->m_Characters.size()) + " of " + needed + " character entries; Init binds " + needed +
                     " models and fails with fewer, so no character can be chosen");
    }
  }
  // The models are the children of the hub's player: check them where the hub is in this scene.
  if (scene.All<CharactersManager>().empty()) return;
  for (const GameManager* hub : scene.All<GameManager>()) {
    const engine::Animator* player = hub->Player.Get();
    if (player && player->GetTransform().ChildCount() < kNeeded) {
      scene.Warn(*hub, "Player",
                 "the player has only " + std::to_string(player->GetTransform().ChildCount()) + " of the " + needed +
                     " child models the CharactersManager binds");
    }
  }
}
REGISTER_LINT_RULE(CharacterModels);

}  // namespace
}  // namespace game
