/*
 * Writes false to the parameter named by BoolString on state exit and does nothing on entry or
 * update, so the bool has to be raised elsewhere.
 */
#include "game/actions/m_AnimatorExitBool.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void m_AnimatorExitBool::Reflect(engine::TypeBuilder<m_AnimatorExitBool>& t) {
  t.about("Clears a bool parameter when its state is left")
      .field("BoolString", &m_AnimatorExitBool::BoolString).about("The bool parameter set to false");
}
REGISTER_STATE_BEHAVIOUR(m_AnimatorExitBool);

void m_AnimatorExitBool::OnStateExit(engine::Animator& animator) const { animator.SetBool(BoolString, false); }

}  // namespace game
