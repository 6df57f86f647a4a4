// Lint rule: a delay written negative. The wait ends at the next frame as a 0 would, so the
// number says something the game does not do.

#include <string>

#include "engine/reflect/EventList.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/LintScene.h"

namespace engine {
namespace {

std::string NegativeDelay(double seconds) {
  std::string text = std::to_string(seconds);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return "a negative delay (" + text + " s) waits no longer than 0; write 0 or more";
}

void NegativeDelays(LintScene& scene) {
  for (GameObject* object : scene.Objects()) {
    for (const auto& component : object->Components()) {
      const TypeInfo* type = TypeRegistry::Instance().Of(*component);
      if (!type) continue;
      for (const FieldInfo& field : type->Fields()) {
        if (field.unit != "s") continue;
        const std::optional<double> value = field.write(static_cast<const Object*>(component.get())).AsNumber();
        if (value && *value < 0) scene.Warn(*component, field.name, NegativeDelay(*value));
      }
    }
  }
  for (const WiredCall& call : scene.Calls()) {
    const OpInfo& op = *call.call->op;
    if (op.unit == "s" && op.arg == ArgKind::Float && call.call->argument.floatValue < 0) {
      scene.Warn(call, call.call->type->Name() + "." + op.name + ": " + NegativeDelay(call.call->argument.floatValue));
    }
  }
}
REGISTER_LINT_RULE(NegativeDelays);

}  // namespace
}  // namespace engine
