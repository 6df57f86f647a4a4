#pragma once
// Player_Props: on each player character model, the parent of the model's prop objects (each a
// child found by name: stethoscope, clipboard, medicine, glass) and the model's wheelchair.
// GeneralManager switches them; CharacterController turns slower while the wheelchair shows.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class Player_Props : public engine::Component {
 public:
  engine::Ref<engine::Transform> props;
  engine::Ref<engine::Transform> wheelChair;

  static void Reflect(engine::TypeBuilder<Player_Props>& t);
};

}  // namespace game
