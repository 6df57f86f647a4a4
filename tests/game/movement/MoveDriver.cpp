/*
 * Registers MoveDriver once, here, because several tests share its header.
 */
#include "CharacterFixture.h"
#include "engine/reflect/Reflection.h"

namespace characters_test {
REGISTER_COMPONENT(MoveDriver);
}  // namespace characters_test
