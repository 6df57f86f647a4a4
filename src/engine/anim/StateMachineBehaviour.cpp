/*
 * Keeps one table of state behaviour kinds and uses it to turn content nodes into behaviour
 * objects and back. Register wraps a type's codec in load and write functions and files them here
 * under a name; Read and Write then find them by that name.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <cassert>
#include <vector>

#include "engine/core/NearestNames.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

std::vector<StateBehaviourKinds::Kind>& Kinds() {
  // A function-local static is built on first use, so registrations running during static
  // initialization find a live vector whatever order the source files initialize in.
  static std::vector<StateBehaviourKinds::Kind> kinds;
  return kinds;
}

}  // namespace

void StateBehaviourKinds::Add(Kind kind) {
  assert(!Find(kind.name) && "a state behaviour kind is registered twice: each REGISTER_STATE_BEHAVIOUR must be unique");
  Kinds().push_back(std::move(kind));
}

const StateBehaviourKinds::Kind* StateBehaviourKinds::Find(std::string_view name) {
  for (const Kind& k : Kinds()) {
    // Points into the vector, so a later Add may reallocate and leave it dangling.
    if (k.name == name) return &k;
  }
  return nullptr;
}

void FieldCodec<StateBehaviourRef>::Read(const ContentNode& n, StateBehaviourRef& out, LoadContext& ctx) {
  if (!n.IsMap() || n.Entries().size() != 1) {
    ctx.Error(n, "expected a state behaviour written as '{Kind: {fields}}'");
    return;
  }
  const auto& [name, fields] = n.Entries().front();
  const StateBehaviourKinds::Kind* kind = StateBehaviourKinds::Find(name);
  if (!kind) {
    std::vector<std::string> names;
    for (const StateBehaviourKinds::Kind& k : Kinds()) names.push_back(k.name);
    ctx.Error(n, "unknown state behaviour '" + std::string(name) + "'" + DidYouMean(name, names));
    return;
  }
  FieldScope scope(ctx, std::string(name));
  out.kind = name;
  // A kind with nothing after it, '{Kind: }', loads as an empty map.
  out.behaviour = kind->load(fields.IsNull() ? ContentNode::MakeMap({}) : fields, ctx);
}

ContentNode FieldCodec<StateBehaviourRef>::Write(const StateBehaviourRef& v) {
  ContentNode map = ContentNode::MakeMap({});
  const StateBehaviourKinds::Kind* kind = StateBehaviourKinds::Find(v.kind);
  if (kind && v.behaviour) map.Set(v.kind, kind->write(*v.behaviour));
  return map;
}

}  // namespace engine
