/*
 * Holds delayed calls and, in Run, moves those that are due into a local list before calling them
 * through the type registry. Due times are absolute game time, so the delays follow the game
 * clock.
 */
#include "engine/runtime/InvokeQueue.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflection.h"

namespace engine {

bool InvokeQueue::Pending::Matches(const Component& component, std::string_view name) const {
  // An empty name matches each call of the component, so Cancel with one clears them together.
  return target.Get() == &component && (name.empty() || operation == name);
}

void InvokeQueue::Schedule(Component& component, std::string operation, double delay) {
  // Scheduled at 2.0 s with a delay of 0.5, the call is due at 2.5.
  pending_.push_back({Ref<Component>(&component), std::move(operation), time_.GameTime() + delay});
}

void InvokeQueue::Cancel(const Component& component, std::string_view operation) {
  std::erase_if(pending_, [&](const Pending& p) { return p.Matches(component, operation); });
}

bool InvokeQueue::IsPending(const Component& component, std::string_view operation) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const Pending& p) { return p.Matches(component, operation); });
}

void InvokeQueue::Run() {
  if (pending_.empty()) return;
  // Taken out first: the operations may schedule or cancel calls.
  std::vector<Pending> due;
  std::erase_if(pending_, [&](Pending& p) {
    // Checked before the due time, so calls of a destroyed component leave the queue early.
    if (!p.target) return true;
    if (time_.GameTime() < p.due) return false;
    // From here on Cancel cannot reach the call and IsPending no longer reports it.
    due.push_back(std::move(p));
    return true;
  });
  const TypeRegistry& registry = TypeRegistry::Instance();
  for (const Pending& p : due) {
    Component* target = p.target.Get();
    if (!target) continue;  // destroyed by an earlier call of this pass
    const TypeInfo* type = registry.Of(*target);
    if (!type || !registry.CallOperation(*target, *type, p.operation)) {
      Log::Error("Invoke: " + std::string(target->TypeName()) + " has no operation " + p.operation, target);
    }
  }
}

}  // namespace engine
