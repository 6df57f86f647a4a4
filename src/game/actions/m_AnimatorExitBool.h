#pragma once
// m_AnimatorExitBool: a state behaviour that sets the bool BoolString to false when the animator
// leaves its state.

#include <string>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

struct m_AnimatorExitBool : engine::StateMachineBehaviour {
  std::string BoolString;

  void OnStateExit(engine::Animator& animator) const override;
  static void Reflect(engine::TypeBuilder<m_AnimatorExitBool>& t);
};

}  // namespace game
