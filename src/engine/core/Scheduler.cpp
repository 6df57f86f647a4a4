#include "engine/core/Scheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // Routines must not throw; a throw is a programming error. End the routine and say why.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine ended by an unknown exception");
  }
}

namespace detail {
void SuspendOn(Routine::Handle h, RoutineWait::Kind kind, double seconds) {
  auto& p = h.promise();
  const Time& time = p.scheduler->GetTime();
  p.wait = RoutineWait{};
  p.wait.kind = kind;
  p.wait.suspendedFrame = time.FrameCount();
  if (kind == RoutineWait::Kind::Seconds) p.wait.until = time.GameTime() + seconds;
  if (kind == RoutineWait::Kind::UnscaledSeconds) p.wait.until = time.UnscaledTime() + seconds;
}

void SuspendOnCondition(Routine::Handle h, const void* state, bool (*condition)(const void*)) {
  auto& p = h.promise();
  p.wait = RoutineWait{};
  p.wait.kind = RoutineWait::Kind::Condition;
  p.wait.suspendedFrame = p.scheduler->GetTime().FrameCount();
  p.wait.conditionState = state;
  p.wait.condition = condition;
}
}  // namespace detail

Scheduler::~Scheduler() {
  for (Entry& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

RoutineId Scheduler::Start(Routine routine, const void* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  h.promise().scheduler = this;
  const RoutineId id{nextId_++};
  entries_.push_back(Entry{h, owner, id});
  // The first segment runs inside whatever pass is under way; it must not be compacted away.
  ++passDepth_;
  Step(entries_.size() - 1);
  --passDepth_;
  if (passDepth_ == 0 && needsCompact_) Compact();
  return IsRunning(id) ? id : RoutineId{};
}

void Scheduler::Stop(RoutineId id) {
  StopWhere([&](const Entry& e) { return e.id == id; });
}

void Scheduler::StopOwner(const void* owner) {
  StopWhere([&](const Entry& e) { return e.owner == owner; });
}

template <class Pred>
void Scheduler::StopWhere(Pred matches) {
  ++passDepth_;
  // Index, not iterators: destroying a frame may start or stop other routines.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.stopped || !matches(e)) continue;
    e.stopped = true;
    if (!e.running) Dispose(entries_[i]);
  }
  --passDepth_;
  if (passDepth_ == 0 && needsCompact_) Compact();
}

bool Scheduler::IsRunning(RoutineId id) const {
  if (!id) return false;
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == id && e.handle && !e.stopped; });
}

size_t Scheduler::RunningCount() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle && !e.stopped; }));
}

bool Scheduler::Due(const RoutineWait& wait) const {
  if (time_.FrameCount() <= wait.suspendedFrame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::Seconds: return time_.GameTime() >= wait.until;
    case RoutineWait::Kind::UnscaledSeconds: return time_.UnscaledTime() >= wait.until;
    case RoutineWait::Kind::Condition: return wait.condition(wait.conditionState);
  }
  return true;
}

void Scheduler::Resume() {
  ++passDepth_;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!entries_[i].handle || entries_[i].stopped) continue;
    if (Due(entries_[i].handle.promise().wait)) Step(i);
  }
  --passDepth_;
  if (passDepth_ == 0 && needsCompact_) Compact();
}

void Scheduler::Step(size_t index) {
  entries_[index].running = true;
  Routine::Handle h = entries_[index].handle;
  h.resume();
  // The body may have started routines (entries_ may have moved): index again.
  Entry& e = entries_[index];
  e.running = false;
  if (e.stopped || h.done()) Dispose(e);
}

void Scheduler::Dispose(Entry& entry) {
  Routine::Handle h = std::exchange(entry.handle, {});
  entry.stopped = true;
  needsCompact_ = true;
  // Destroying a frame runs its locals' destructors, which may stop other routines; the entry is
  // already cleared so that re-entry finds nothing to do here.
  if (h) h.destroy();
}

void Scheduler::Compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                 entries_.end());
  needsCompact_ = false;
}

}  // namespace engine
