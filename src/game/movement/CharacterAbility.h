#pragma once
// CharacterAbility: a data asset for a character's special movement, with Swiming its one kind.
// An ability is handed its character's transform, animator and controller by Init and then
// moves it with Move. Written as an asset file ("Swiming: {}"); no component holds or calls one
// yet.

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class CharacterController;

class CharacterAbility {
 public:
  virtual ~CharacterAbility() = default;
  virtual void Init(engine::Transform* transform, engine::Animator* animator, CharacterController* charactercontroller);
  virtual void Move() {}
  static void Reflect(engine::TypeBuilder<CharacterAbility>& t);

 protected:
  engine::Ref<engine::Transform> m_Transform;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<CharacterController> m_Controller;
};

class Swiming : public CharacterAbility {
 public:
  // Logs "Swiming".
  void Move() override;
  static void Reflect(engine::TypeBuilder<Swiming>& t);
};

}  // namespace game
