/*
 * Registers GameObject and Transform during static initialization, so event lists can find their
 * operations by name.
 */
#include "engine/reflect/Reflection.h"

// The engine's own wireable types.
namespace engine {
namespace {

void ReflectGameObject(TypeBuilder<GameObject>& t) {
  // about() describes whatever was added last: here the type, and after each op() that operation.
  t.about("A scene object: what event lists call on the object itself")
      .op("SetActive", &GameObject::SetActive)
      .about("Activates (true) or deactivates (false) the object and its children");
}
void ReflectTransform(TypeBuilder<Transform>& t) {
  t.about("An object's place in the hierarchy and in space")
      .op("SetAsFirstSibling", &Transform::SetAsFirstSibling)
      .about("Moves the object first among its parent's children (drawn first)")
      .op("SetAsLastSibling", &Transform::SetAsLastSibling)
      .about("Moves the object last among its parent's children (drawn on top)");
}
// These constants exist for Add's side effect. The paths are written out because __FILE__ would
// list both types under engine/reflect instead of engine/core.
[[maybe_unused]] const bool kGameObjectRegistered = TypeRegistry::Instance().Add<GameObject>("GameObject", &ReflectGameObject, "src/engine/core/GameObject.cpp");
[[maybe_unused]] const bool kTransformRegistered = TypeRegistry::Instance().Add<Transform>("Transform", &ReflectTransform, "src/engine/core/Transform.cpp");

}  // namespace
}  // namespace engine
