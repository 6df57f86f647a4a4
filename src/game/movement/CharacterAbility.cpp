/*
 * Stores the character's parts in an ability and gives Swiming a Move that writes a log line.
 */
#include "game/movement/CharacterAbility.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/assets/AssetLoader.h"
#include "game/movement/CharacterController.h"

namespace game {

void CharacterAbility::Reflect(engine::TypeBuilder<CharacterAbility>& t) {
  t.about("A character's special movement; does nothing by itself");
}
REGISTER_ASSET(CharacterAbility);

void Swiming::Reflect(engine::TypeBuilder<Swiming>& t) { t.about("The swimming ability"); }
REGISTER_ASSET(Swiming);

// Derived abilities reach these protected references in Move, so Init has to come first; calling
// it again points the ability at another character.
void CharacterAbility::Init(engine::Transform* transform, engine::Animator* animator, CharacterController* charactercontroller) {
  m_Transform = transform;
  m_Animator = animator;
  m_Controller = charactercontroller;
}

void Swiming::Move() { engine::Log::Info("Swiming"); }

}  // namespace game
