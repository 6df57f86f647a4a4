#pragma once
// TriggerTracker: which collider pairs touch a trigger, and the enter and exit hooks their changes
// cause. PhysicsWorld feeds it each step's touching pairs and tells it when a collider leaves the
// simulation; it has no physics of its own.
//
// Hooks go to the enabled components of the trigger's object first, then of the other object.
// An object that is no longer active in the hierarchy hears none: when a collider leaves because
// its object (or an ancestor) is switched off or destroyed, only the other object hears the exit,
// whatever the order of components on either. Hooks may enable, disable or destroy anything:
// pairs whose colliders have gone are skipped, and a collider removed during a pass gets its exit
// from Take and DeliverExits.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Collider;

class TriggerTracker {
 public:
  struct Pair {
    uint64_t key = 0;        // MakeKey of the two colliders' simulation ids
    Ref<Collider> trigger;   // the trigger (the lower id when both are)
    Ref<Collider> other;
  };
  static uint64_t MakeKey(uint32_t a, uint32_t b);

  // `touching`: every pair found this step, in any order, duplicates allowed. Delivers the exits
  // of pairs no longer touching, then the enters of new ones, in key order.
  void Update(std::vector<Pair>& touching);
  // Takes the collider's pairs out; the caller delivers their exits (DeliverExits) once the
  // collider is out of the simulation.
  std::vector<Pair> Take(const Collider& collider);
  static void DeliverExits(const std::vector<Pair>& pairs);
  size_t PairCount() const { return current_.size(); }

 private:
  static bool Live(const Pair& pair);
  static void Deliver(const Pair& pair, bool enter);
  void Insert(const Pair& pair);

  std::vector<Pair> current_;  // sorted by key
};

}  // namespace engine
