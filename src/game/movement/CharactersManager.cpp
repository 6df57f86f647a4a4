/*
 * Pairs the entries of m_Characters with the child models of the hub's player, then swaps the
 * visible one on request. Init supplies the player and the per-entry animators that
 * ChangePlayerCharacter works from. A change passes its checks before touching anything, turns the
 * player object off, exchanges controller, avatar and model, turns it on again and stores the
 * index.
 */
#include "game/movement/CharactersManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "game/hub/GameManager.h"
#include "game/movement/ModelHolder.h"
#include "game/progress/PrefKeys.h"

namespace game {

void CharactersSwitcher::Reflect(engine::TypeBuilder<CharactersSwitcher>& t) {
  t.about("One selectable character of the player")
      .field("Character", &CharactersSwitcher::Character).about("The model's own animator, a child of the player; Init fills the first four")
      .field("m_AnimatorController", &CharactersSwitcher::m_AnimatorController).about("Controller the player's animator takes for this character");
}

void CharactersManager::Reflect(engine::TypeBuilder<CharactersManager>& t) {
  t.about("Switches the player's visible character model and remembers the choice")
      .field("InitFromGameManager", &CharactersManager::InitFromGameManager).about("Initialise from the GameManager's first frame instead of its own")
      .field("player", &CharactersManager::player).about("The player's animator; set by Init from the hub")
      .field("m_Characters", &CharactersManager::m_Characters).about("One entry per selectable character, in child order; at least four")
      .op("Init", &CharactersManager::Init).about("Takes the player from the hub and binds its first four child models")
      .op("ChangePlayerCharacter", &CharactersManager::ChangePlayerCharacter).about("Shows character number n and stores it in \"PlayerCharacter\"");
}
REGISTER_COMPONENT(CharactersManager);

void CharactersManager::Init() {
  GameManager* hub = GameManager::Instance(World());
  // A missing hub and a hub without a Player both give an empty reference, so one check covers
  // them.
  player = hub ? hub->Player : engine::Ref<engine::Animator>();
  if (!player) {
    engine::Log::Error("CharactersManager: no player animator on the GameManager", this);
    return;
  }
  const engine::Transform& models = player->GetTransform();
  // The smallest of the three counts keeps both indexings in the loop in range. With 3 entries and
  // 5 children, bound is 3: entries 0 to 2 are filled and the error below is logged.
  const size_t bound = std::min({size_t{kBoundModels}, m_Characters.size(), models.ChildCount()});
  for (size_t k = 0; k < bound; ++k) {
    m_Characters[k].Character = models.GetChild(k)->GetGameObject().GetComponent<engine::Animator>();
  }
  if (bound < size_t{kBoundModels}) {
    engine::Log::Error("CharactersManager: " + std::to_string(kBoundModels) + " character models are needed; m_Characters has " +
                           std::to_string(m_Characters.size()) + " entries and the player " + std::to_string(models.ChildCount()) +
                           " children",
                       this);
  }
}

void CharactersManager::ChangePlayerCharacter(int value) {
  if (!player || value < 0 || static_cast<size_t>(value) >= m_Characters.size()) {
    engine::Log::Error("CharactersManager: no character " + std::to_string(value) + " to change to (" +
                           std::to_string(m_Characters.size()) + " entries" + (player ? ")" : ", no player)"),
                       this);
    return;
  }
  engine::GameObject& playerObject = player->GetGameObject();
  // The player object stays off until the controller, avatar, holders and model are exchanged. The
  // early return comes before this step, so a refused call cannot leave the player hidden.
  playerObject.SetActive(false);
  for (const CharactersSwitcher& c : m_Characters) {
    if (c.Character) c.Character->GetGameObject().SetActive(false);
  }
  const CharactersSwitcher& chosen = m_Characters[static_cast<size_t>(value)];
  player->SetController(chosen.m_AnimatorController);
  if (chosen.Character) {
    player->SetAvatar(chosen.Character->GetAvatar());
    // Reorders the children but not m_Characters: choosing 2 among A, B, C, D gives C, A, B, D,
    // while entry 2 still refers to C. Running Init after this would pair the entries by the new
    // order.
    chosen.Character->GetTransform().SetAsFirstSibling();
    std::vector<ModelHolder*> holders;
    playerObject.GetComponents<ModelHolder>(holders);
    for (ModelHolder* holder : holders) holder->TakeModel(*chosen.Character);
    chosen.Character->GetGameObject().SetActive(true);
  }
  playerObject.SetActive(true);
  WritePref(World(), PrefKeys::PlayerCharacter, value);
}

}  // namespace game
