#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {
bool ByKey(const TriggerTracker::Pair& a, const TriggerTracker::Pair& b) { return a.key < b.key; }
bool SameKey(const TriggerTracker::Pair& a, const TriggerTracker::Pair& b) { return a.key == b.key; }

// Hooks of `self`'s object, told about `other`. An object being switched off is already inactive
// while its components' disable hooks run one by one: it hears nothing, so that which of its
// components are still enabled (those after the collider) does not decide who hears the exit.
void Notify(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
  Collider* s = self.Get();
  if (!s || !other || !s->GetGameObject().ActiveInHierarchy()) return;
  s->Graph().ForEachEnabledComponent(s->GetGameObject(), [&](Component& c) {
    Collider* o = other.Get();
    if (!o) return;
    if (enter) {
      c.OnTriggerEnter(*o);
    } else {
      c.OnTriggerExit(*o);
    }
  });
}
}  // namespace

uint64_t TriggerTracker::MakeKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

void TriggerTracker::Update(std::vector<Pair>& touching) {
  std::sort(touching.begin(), touching.end(), ByKey);
  touching.erase(std::unique(touching.begin(), touching.end(), SameKey), touching.end());

  std::vector<Pair> exits, enters, kept;
  std::set_difference(current_.begin(), current_.end(), touching.begin(), touching.end(), std::back_inserter(exits), ByKey);
  std::set_difference(touching.begin(), touching.end(), current_.begin(), current_.end(), std::back_inserter(enters), ByKey);
  std::set_intersection(current_.begin(), current_.end(), touching.begin(), touching.end(), std::back_inserter(kept), ByKey);
  current_ = std::move(kept);

  for (const Pair& pair : exits) Deliver(pair, false);
  for (const Pair& pair : enters) {
    // An earlier hook may have removed one side (or removed and re-added it under a new id).
    if (!Live(pair)) continue;
    Insert(pair);
    Deliver(pair, true);
  }
}

std::vector<TriggerTracker::Pair> TriggerTracker::Take(const Collider& collider) {
  const Handle handle = collider.GetHandle();
  auto involved = [&](const Pair& p) { return p.trigger.GetHandle() == handle || p.other.GetHandle() == handle; };
  std::vector<Pair> taken;
  std::copy_if(current_.begin(), current_.end(), std::back_inserter(taken), involved);
  current_.erase(std::remove_if(current_.begin(), current_.end(), involved), current_.end());
  return taken;
}

void TriggerTracker::DeliverExits(const std::vector<Pair>& pairs) {
  for (const Pair& pair : pairs) Deliver(pair, false);
}

bool TriggerTracker::Live(const Pair& pair) {
  const Collider* a = pair.trigger.Get();
  const Collider* b = pair.other.Get();
  return a && b && a->SimulationId() != 0 && b->SimulationId() != 0 && MakeKey(a->SimulationId(), b->SimulationId()) == pair.key;
}

void TriggerTracker::Deliver(const Pair& pair, bool enter) {
  if (const Collider* trigger = pair.trigger.Get(); trigger && trigger->Graph().GetTrace().On()) {
    const Collider* other = pair.other.Get();
    trigger->Graph().GetTrace().Emit(enter ? "trigger_enter" : "trigger_exit",
                                     {{"trigger", trigger->GetGameObject().Path()},
                                      {"other", other ? other->GetGameObject().Path() : std::string()}});
  }
  Notify(pair.trigger, pair.other, enter);
  Notify(pair.other, pair.trigger, enter);
}

void TriggerTracker::Insert(const Pair& pair) {
  current_.insert(std::upper_bound(current_.begin(), current_.end(), pair, ByKey), pair);
}

}  // namespace engine
