#pragma once
// CharactersManager: switches the player's visible character model. The player object (the
// hub's Player animator) holds one complete model per selectable character as its children;
// Init binds the first four, and ChangePlayerCharacter leaves exactly the chosen one active,
// first among its siblings, gives the player's animator its controller and avatar, points the
// player's model holders (the CharacterController's and TimelineHandler's m_Character) at it, and
// stores the choice in "PlayerCharacter". Other components find the current model as the visible
// one (CharacterController's wheelchair test through its m_Character, GeneralManager's props and
// wheelchair as the player's first active child with Player_Props), not by that index: the
// exchange reorders the children, so child number "PlayerCharacter" is another, hidden model.
//
// Nothing re-applies the stored choice when a scene starts: the scene shows its own first model
// until an event list calls ChangePlayerCharacter.
//
// Choices of this manager:
// - Init binds as many of the four models as there are entries and children, and logs an error
//   naming what is missing, instead of stopping half-way.
// - ChangePlayerCharacter with an index outside m_Characters, or before Init found a player, is
//   logged and changes nothing.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetRef.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/hub/HubManager.h"

namespace game {

// One selectable character.
struct CharactersSwitcher {
  engine::Ref<engine::Animator> Character;  // the model's own animator; filled by Init for the first four
  engine::AssetRef<engine::AnimatorController> m_AnimatorController;
  static void Reflect(engine::TypeBuilder<CharactersSwitcher>& t);
};

// Instance(world): the scene's manager (plain form: no search); may be absent.
class CharactersManager : public HubManager<CharactersManager, engine::InstanceRead::Plain> {
 public:
  static constexpr int kBoundModels = 4;

  bool InitFromGameManager = true;
  engine::Ref<engine::Animator> player;  // set by Init: the hub's Player
  std::vector<CharactersSwitcher> m_Characters;

  void Init();
  // `value`: an index into m_Characters.
  void ChangePlayerCharacter(int value);

  static void Reflect(engine::TypeBuilder<CharactersManager>& t);
};

}  // namespace game
