#pragma once
// Runs started routines. Each frame Resume() resumes, in start order, the routines that were
// waiting when the pass began and whose wait is over. Routines started during a pass are not
// resumed in that pass (their first segment already ran).
//
// Costs: a routine waiting on game time (WaitForSeconds) sits in a timer queue and costs nothing
// per frame until it is due; other waits are checked every frame. Routines are indexed by owner,
// so StopOwner and IsRunning cost only what that owner or id has. Resuming allocates nothing once
// the scheduler's lists have grown to the number of routines.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Trace.h"

namespace engine {

class Time;

class Scheduler {
 public:
  // With a `trace`, routines started with trace fields are traced (see Start).
  explicit Scheduler(const Time& time, Trace* trace = nullptr) : time_(time), trace_(trace) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the body at once up to its first wait. `owner` groups routines for StopOwner.
  // Returns an empty id when the routine finished within its first segment. `traced` (the owner
  // and the routine's name, filled only while the trace listens) makes its start a
  // "routine_start" event and its end a "routine_stop" with "ended": "finished" or "stopped".
  RoutineId Start(Routine routine, const void* owner, TraceFields traced = {});
  // Ends a routine now (or, if it is the one running, as soon as it suspends).
  void Stop(RoutineId id);
  void StopOwner(const void* owner);
  bool IsRunning(RoutineId id) const;
  size_t RunningCount() const { return running_; }

  // Frame loop only: resumes every routine whose wait is over.
  void Resume();

  const Time& GetTime() const { return time_; }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // A slot holds one routine; a freed slot is reused with a new generation, so an id (slot and
  // generation) names exactly one routine ever.
  struct Entry {
    Routine::Handle handle;
    const void* owner = nullptr;
    uint64_t id = 0;     // 0 while the slot is free
    uint64_t order = 0;  // start order
    uint32_t generation = 0;
    uint32_t prevOfOwner = kNone;
    uint32_t nextOfOwner = kNone;
    bool running = false;
    bool stopped = false;
    bool inTimers = false;
    bool traced = false;  // its trace fields are in traced_
  };
  // A routine waiting on game time, or a routine to resume in this pass.
  struct Waiting {
    double until;
    uint64_t order;
    uint64_t id;
  };
  static uint32_t SlotOf(uint64_t id) { return static_cast<uint32_t>(id & 0xffffffffu) - 1; }
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;
  uint32_t Allocate(Routine::Handle handle, const void* owner);
  void LinkOwner(uint32_t slot);
  void UnlinkOwner(uint32_t slot);
  void StopSlot(uint32_t slot);
  // Runs the coroutine until it suspends or ends; disposes of it when it ended or was stopped.
  // Returns whether it is still waiting.
  bool Step(uint32_t slot);
  // Files a waiting routine: game-time waits in the timer queue, others on `polled`.
  void Park(uint32_t slot, std::vector<Waiting>& polled);
  void Dispose(uint32_t slot);
  bool Due(const RoutineWait& wait) const;
  void TakeDueTimers();
  void PruneTimers();

  const Time& time_;
  Trace* trace_;
  std::unordered_map<uint64_t, TraceFields> traced_;  // by routine id, while it runs
  std::vector<Entry> entries_;
  std::vector<uint32_t> freeSlots_;
  struct OwnerList {
    uint32_t first;
    uint32_t last;
  };
  // Each owner's routines in start order, linked through their entries.
  std::unordered_map<const void*, OwnerList> owners_;
  // Checked every frame, in start order.
  std::vector<Waiting> polled_;
  // Started during a pass: polled from the next pass on, after those already waiting.
  std::vector<Waiting> startedInPass_;
  // Min-heap on (until, order); entries of disposed routines stay until popped or pruned.
  std::vector<Waiting> timers_;
  size_t staleTimers_ = 0;
  // The current pass, in start order (reused so that resuming does not allocate).
  std::vector<Waiting> pass_;
  std::vector<Waiting> dueTimers_;
  uint64_t nextOrder_ = 1;
  size_t running_ = 0;
  bool resuming_ = false;
};

// A routine started on a Scheduler, awaitable from another routine: `co_await Joined(...)`.
struct RoutineDone {
  const Scheduler* scheduler;
  RoutineId id;
  bool IsDone() const { return !scheduler->IsRunning(id); }
};

}  // namespace engine
