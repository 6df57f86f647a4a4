#pragma once
// Runs started routines. One list in start order; each frame Resume() walks the routines that
// were running when the pass began and resumes those whose wait is over. Routines started during
// a pass are not resumed in that pass (their first segment already ran).

#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Time;

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the body at once up to its first wait. `owner` groups routines for StopOwner.
  // Returns an empty id when the routine finished within its first segment.
  RoutineId Start(Routine routine, const void* owner);
  // Ends a routine now (or, if it is the one running, as soon as it suspends).
  void Stop(RoutineId id);
  void StopOwner(const void* owner);
  bool IsRunning(RoutineId id) const;
  size_t RunningCount() const;

  // Frame loop only: resumes every routine whose wait is over.
  void Resume();

  const Time& GetTime() const { return time_; }

 private:
  struct Entry {
    Routine::Handle handle;
    const void* owner;
    RoutineId id;
    bool running = false;
    bool stopped = false;
  };
  bool Due(const RoutineWait& wait) const;
  template <class Pred>
  void StopWhere(Pred matches);
  // Runs the coroutine until it suspends or ends; disposes of it when it ended or was stopped.
  void Step(size_t index);
  void Dispose(Entry& entry);
  void Compact();

  const Time& time_;
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  int passDepth_ = 0;
  bool needsCompact_ = false;
};

// A routine started on a Scheduler, awaitable from another routine: `co_await Joined(...)`.
struct RoutineDone {
  const Scheduler* scheduler;
  RoutineId id;
  bool IsDone() const { return !scheduler->IsRunning(id); }
};

}  // namespace engine
