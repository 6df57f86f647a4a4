/*
 * Exposes two transform references to reflection and registers the component; it has no run-time
 * behaviour of its own, so other code reads the references and does the switching.
 */
#include "game/actions/Player_Props.h"

#include "engine/reflect/Reflection.h"

namespace game {

void Player_Props::Reflect(engine::TypeBuilder<Player_Props>& t) {
  t.about("A character model's props and wheelchair")
      .field("props", &Player_Props::props).about("Parent of the model's prop objects, each found by its name")
      .field("wheelChair", &Player_Props::wheelChair).about("The model's wheelchair; its first child holds the rider variants");
}
REGISTER_COMPONENT(Player_Props);

}  // namespace game
