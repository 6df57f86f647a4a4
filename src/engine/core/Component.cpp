/*
 * Forwards a component's requests to the scene graph reached through its GameObject, which holds
 * the routines, the trace, the clock and the optional invoke scheduler. The component itself keeps
 * no list of its routines or pending calls; it passes itself along as their owner. The type ids
 * and cast verdicts behind ComponentCast are also kept up here.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentCast.h"

#include "engine/core/GameObject.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"

namespace engine {

uint32_t detail::NewComponentTypeId() {
  static uint32_t last = 0;
  return ++last;
}

// Both tables grow together, so an id with a verdict also has an offset. Learning id 5 first makes
// six entries, and 0 to 4 stay kUnknown.
void detail::CastVerdicts::Learn(uint32_t typeId, bool is, ptrdiff_t offset) {
  if (typeId >= verdicts_.size()) {
    verdicts_.resize(typeId + 1, kUnknown);
    offsets_.resize(typeId + 1, 0);
  }
  verdicts_[typeId] = is ? kIs : kIsNot;
  offsets_[typeId] = offset;
}

// These dereference gameObject_ unchecked, and it is null until the component is attached.
Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
SceneGraph& Component::Graph() const { return gameObject_->Graph(); }
engine::World& Component::World() const { return Graph().Owner(); }
engine::Time& Component::Time() const { return Graph().GetTime(); }

void Component::SetEnabled(bool enabled) { Graph().SetComponentEnabled(*this, enabled); }

std::string Component::Describe() const { return gameObject_->Path() + ":" + std::string(typeName_); }

RoutineId Component::StartRoutine(Routine routine, std::string_view name) {
  // Enabled() is not tested: a disabled component on an active object may still start routines.
  if (!gameObject_->ActiveInHierarchy() || destroyed_) {
    Log::Warning("Routine not started: the object is inactive or destroyed", this);
    return {};
  }
  TraceFields traced;
  // Describe() builds strings, so that cost is paid only while tracing.
  if (Graph().GetTrace().On()) {
    traced.emplace_back("owner", Describe());
    if (!name.empty()) traced.emplace_back("routine", std::string(name));
  }
  return Graph().Routines().Start(std::move(routine), this, std::move(traced));
}

void Component::StopRoutine(RoutineId id) { Graph().Routines().Stop(id); }
void Component::StopAllRoutines() { Graph().Routines().StopOwner(this); }

void Component::Invoke(std::string_view operation, float delay) {
  InvokeScheduler* invokes = Graph().Invokes();
  if (!invokes) {
    Log::Error("Invoke " + std::string(operation) +
                   ": this scene graph belongs to no world, so nothing runs delayed calls",
               this);
    return;
  }
  invokes->Schedule(*this, std::string(operation), delay);
}

void Component::CancelInvoke() { CancelInvoke(std::string_view()); }

void Component::CancelInvoke(std::string_view operation) {
  // Without a scheduler nothing can be pending, so this is silent where Invoke logs an error.
  if (InvokeScheduler* invokes = Graph().Invokes()) invokes->Cancel(*this, operation);
}

bool Component::IsInvoking(std::string_view operation) const {
  const InvokeScheduler* invokes = Graph().Invokes();
  return invokes && invokes->IsPending(*this, operation);
}

}  // namespace engine
