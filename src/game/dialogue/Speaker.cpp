/*
 * Reads a field or calls an operation on an object's components by name, through the type
 * registry. Components are tried in order and the first that fits is used, so their order on the
 * object decides between several.
 */
#include "game/dialogue/Speaker.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Argument.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace game::speaker {
namespace {

// Callers treat a null type as one with nothing to offer and go on to the next component.
const engine::TypeInfo* TypeOf(const engine::Component& component) {
  return engine::TypeRegistry::Instance().Find(component.TypeName());
}

void Call(engine::GameObject& object, std::string_view operation) {
  for (const auto& component : object.Components()) {
    const engine::TypeInfo* type = TypeOf(*component);
    // Only an operation that takes no argument matches; one of the same name with a parameter is
    // passed over.
    if (const engine::OpInfo* op = type ? type->FindOp(operation, engine::ArgKind::None) : nullptr) {
      op->call(static_cast<engine::Object*>(component.get()), engine::Argument{});
      return;
    }
  }
}

}  // namespace

std::string CharacterName(const engine::GameObject& human) {
  for (const auto& component : human.Components()) {
    const engine::TypeInfo* type = TypeOf(*component);
    const engine::FieldInfo* field = type ? type->FindField("CharacterName") : nullptr;
    if (!field) continue;
    const engine::ContentNode value = field->write(static_cast<const engine::Object*>(component.get()));
    // A value that is not a single scalar is passed over too, and the search goes on.
    if (value.IsScalar()) return std::string(value.Scalar());
  }
  return human.Name();
}

void SetDefaultState(engine::GameObject& human) { Call(human, "SetDefaultState"); }

void SetAction(engine::GameObject& actions) { Call(actions, "SetAction"); }

}  // namespace game::speaker
