/*
 * Finds the GameObject that an object, transform or component belongs to.
 */
#include "engine/reflect/References.h"

namespace engine {

GameObject& OwnerObject(Object& target) {
  if (auto* object = dynamic_cast<GameObject*>(&target)) return *object;
  if (auto* transform = dynamic_cast<Transform*>(&target)) return transform->GetGameObject();
  // Casting to a reference throws std::bad_cast for any other Object.
  return dynamic_cast<Component&>(target).GetGameObject();
}

}  // namespace engine
