#include "engine/reflect/Reflection.h"

// The engine's own wireable types.
namespace engine {
namespace {

void ReflectGameObject(TypeBuilder<GameObject>& t) { t.op("SetActive", &GameObject::SetActive); }
void ReflectTransform(TypeBuilder<Transform>& t) {
  t.op("SetAsFirstSibling", &Transform::SetAsFirstSibling).op("SetAsLastSibling", &Transform::SetAsLastSibling);
}
[[maybe_unused]] const bool kGameObjectRegistered = TypeRegistry::Instance().Add<GameObject>("GameObject", &ReflectGameObject);
[[maybe_unused]] const bool kTransformRegistered = TypeRegistry::Instance().Add<Transform>("Transform", &ReflectTransform);

}  // namespace
}  // namespace engine
