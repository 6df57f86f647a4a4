#pragma once
// m_AnimatorSetBool: a state behaviour of the characters' animator controllers. Sets the bool
// BoolString to BoolEnterValue when the animator enters its state, to BoolUpdate on every update
// while in it, and to BoolExitValue when it leaves. The controllers set "Jumping" and
// "Interacting", which CharacterController reads, this way.

#include <string>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

struct m_AnimatorSetBool : engine::StateMachineBehaviour {
  std::string BoolString = "StickToGround";
  bool BoolEnterValue = false;
  bool BoolUpdate = false;
  bool BoolExitValue = false;

  void OnStateEnter(engine::Animator& animator) const override;
  void OnStateUpdate(engine::Animator& animator) const override;
  void OnStateExit(engine::Animator& animator) const override;
  static void Reflect(engine::TypeBuilder<m_AnimatorSetBool>& t);
};

}  // namespace game
