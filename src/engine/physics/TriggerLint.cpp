// Lint rule: a component that listens for trigger contacts on an object that can never have one.
// Contacts reach the components of a trigger's object and of the object that touches it, so the
// listener needs a trigger collider on its object, or a collider and a rigid body to carry it
// into other triggers.

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/LintScene.h"

namespace engine {
namespace {

void TriggerListeners(LintScene& scene) {
  for (GameObject* object : scene.Objects()) {
    std::vector<Collider*> colliders;
    object->GetComponents(colliders);
    bool trigger = false;
    for (const Collider* c : colliders) trigger = trigger || c->isTrigger;
    if (trigger) continue;
    const bool carried = !colliders.empty() && object->GetComponent<Rigidbody>();
    if (carried) continue;
    for (const auto& component : object->Components()) {
      const TypeInfo* type = TypeRegistry::Instance().Of(*component);
      if (!type || !type->HearsTriggers()) continue;
      if (colliders.empty()) {
        scene.Warn(*component, {},
                   "the object has no collider, so no trigger contact reaches this component; add one with "
                   "isTrigger: true");
      } else {
        scene.Warn(*colliders.front(), "isTrigger",
                   "the collider is not a trigger, so " + std::string(component->TypeName()) +
                       " hears nothing entering it; set isTrigger: true");
      }
    }
  }
}
REGISTER_LINT_RULE(TriggerListeners);

}  // namespace
}  // namespace engine
