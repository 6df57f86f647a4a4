/*
 * Writes one bool parameter from three state callbacks, each with its own configured value, so the
 * parameter follows the state's progress without other code.
 */
#include "game/actions/m_AnimatorSetBool.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void m_AnimatorSetBool::Reflect(engine::TypeBuilder<m_AnimatorSetBool>& t) {
  t.about("Sets a bool parameter on entering, during and on leaving its state")
      .field("BoolString", &m_AnimatorSetBool::BoolString).about("The bool parameter set")
      .field("BoolEnterValue", &m_AnimatorSetBool::BoolEnterValue).about("Value on entering the state")
      .field("BoolUpdate", &m_AnimatorSetBool::BoolUpdate).about("Value on every update in the state")
      .field("BoolExitValue", &m_AnimatorSetBool::BoolExitValue).about("Value on leaving the state");
}
REGISTER_STATE_BEHAVIOUR(m_AnimatorSetBool);

void m_AnimatorSetBool::OnStateEnter(engine::Animator& animator) const { animator.SetBool(BoolString, BoolEnterValue); }
// This overwrites the entry value: with BoolEnterValue true and BoolUpdate false, the bool is true
// only until the first update. To hold it through the state, give both the same value.
void m_AnimatorSetBool::OnStateUpdate(engine::Animator& animator) const { animator.SetBool(BoolString, BoolUpdate); }
void m_AnimatorSetBool::OnStateExit(engine::Animator& animator) const { animator.SetBool(BoolString, BoolExitValue); }

}  // namespace game
