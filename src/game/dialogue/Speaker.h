#pragma once
// Speaker: how a conversation reaches the characters it makes speak and act, by the names of the
// characters' contract rather than their code, so dialogue does not depend on the actions code:
//   CharacterName(human)   the field "CharacterName" of the first component on `human` that has
//                          one (the HumanoidBehavior); the object's own name when none has
//   SetDefaultState(human) the operation "SetDefaultState" of the first component offering it
//   SetAction(actions)     the operation "SetAction" of the first component offering it (the
//                          ActionTrigger)
// An object without such a component: the calls do nothing.

#include <string>

namespace engine {
class GameObject;
}

namespace game::speaker {

std::string CharacterName(const engine::GameObject& human);
void SetDefaultState(engine::GameObject& human);
void SetAction(engine::GameObject& actions);

}  // namespace game::speaker
