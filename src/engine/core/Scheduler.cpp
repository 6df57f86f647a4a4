/*
 * Drives coroutines from their start to the destruction of their frames. Start gives a routine a
 * slot and runs its first segment with Step; Park then files it in timers_ or a polled list,
 * according to the wait that SuspendOn or SuspendOnCondition left in its promise. Resume gathers
 * due timers and polled routines into one pass and steps those whose wait is over. Routine code
 * can call back into Start and Stop, so the lists hold ids rather than pointers, and Find rejects
 * an id whose routine is gone.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Returning normally from here takes the coroutine to its final suspend point, so the exception
// does not travel out of h.resume() in Step. The bare throw rethrows the current exception just to
// sort it by type.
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
  // Due compares this with the current frame, so even a wait of zero seconds lasts until a later
  // frame. At game time 10.0, a wait of 2 seconds gets until = 12.0.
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

namespace {
// Timer queue order: the earliest deadline on top, ties in start order.
constexpr auto kLater = [](const auto& a, const auto& b) { return a.until > b.until || (a.until == b.until && a.order > b.order); };
constexpr auto kEarlierStarted = [](const auto& a, const auto& b) { return a.order < b.order; };
// Pruning the timer queue of disposed routines waits until they are this many and half of it.
constexpr size_t kPruneAtLeast = 64;
}  // namespace

Scheduler::~Scheduler() {
  // Destroying a frame may call back (Stop): the slot is cleared first.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (Routine::Handle h = std::exchange(entries_[i].handle, {})) h.destroy();
  }
}

Scheduler::Entry* Scheduler::Find(uint64_t id) {
  return const_cast<Entry*>(std::as_const(*this).Find(id));
}

const Scheduler::Entry* Scheduler::Find(uint64_t id) const {
  if (id == 0) return nullptr;
  const uint32_t slot = SlotOf(id);
  if (slot >= entries_.size() || entries_[slot].id != id) return nullptr;
  return &entries_[slot];
}

uint32_t Scheduler::Allocate(Routine::Handle handle, const void* owner) {
  uint32_t slot;
  if (freeSlots_.empty()) {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Entry& e = entries_[slot];
  // The generation outlives the reset below; without it a reused slot would repeat an old id, and
  // a stale RoutineId would match the newcomer.
  const uint32_t generation = e.generation + 1;
  e = Entry{};
  e.handle = handle;
  e.owner = owner;
  e.generation = generation;
  // Slot 4 in generation 2 gives 2 * 2^32 + 5. The low half is slot + 1, which SlotOf undoes, so
  // an id never equals the 0 that marks a free slot.
  e.id = (static_cast<uint64_t>(generation) << 32) | (slot + 1);
  e.order = nextOrder_++;
  LinkOwner(slot);
  ++running_;
  return slot;
}

void Scheduler::LinkOwner(uint32_t slot) {
  Entry& e = entries_[slot];
  auto [it, first] = owners_.try_emplace(e.owner, OwnerList{slot, slot});
  if (first) return;
  entries_[it->second.last].nextOfOwner = slot;
  e.prevOfOwner = it->second.last;
  it->second.last = slot;
}

void Scheduler::UnlinkOwner(uint32_t slot) {
  Entry& e = entries_[slot];
  auto it = owners_.find(e.owner);
  if (e.prevOfOwner == kNone) {
    it->second.first = e.nextOfOwner;
  } else {
    entries_[e.prevOfOwner].nextOfOwner = e.nextOfOwner;
  }
  if (e.nextOfOwner == kNone) {
    it->second.last = e.prevOfOwner;
  } else {
    entries_[e.nextOfOwner].prevOfOwner = e.prevOfOwner;
  }
  if (it->second.first == kNone) owners_.erase(it);
  e.prevOfOwner = e.nextOfOwner = kNone;
}

RoutineId Scheduler::Start(Routine routine, const void* owner, TraceFields traced) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  // Must be set before Step: the first wait reads the clock through p.scheduler.
  h.promise().scheduler = this;
  const uint32_t slot = Allocate(h, owner);
  const RoutineId id{entries_[slot].id};
  if (!traced.empty() && trace_ && trace_->On()) {
    trace_->Emit("routine_start", traced);
    entries_[slot].traced = true;
    traced_.emplace(id.value, std::move(traced));
  }
  if (Step(slot)) Park(slot, resuming_ ? startedInPass_ : polled_);
  return IsRunning(id) ? id : RoutineId{};
}

void Scheduler::Stop(RoutineId id) {
  if (Find(id.value)) StopSlot(SlotOf(id.value));
}

void Scheduler::StopOwner(const void* owner) {
  // Each stop unlinks the owner's first routine; destroying its frame may start or stop others.
  for (auto it = owners_.find(owner); it != owners_.end(); it = owners_.find(owner)) StopSlot(it->second.first);
}

void Scheduler::StopSlot(uint32_t slot) {
  Entry& e = entries_[slot];
  if (!e.handle || e.stopped) return;
  e.stopped = true;
  --running_;
  UnlinkOwner(slot);
  // A running routine cannot have its frame destroyed under it, so it is only marked and unlinked
  // here; Step disposes of it once the body suspends.
  if (!e.running) Dispose(slot);
}

bool Scheduler::IsRunning(RoutineId id) const {
  const Entry* e = Find(id.value);
  return e && e->handle && !e->stopped;
}

bool Scheduler::Due(const RoutineWait& wait) const {
  // Also keeps a condition from being called in the frame it was set: suspended in frame 10, it is
  // tested in frame 11 at the earliest.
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

void Scheduler::TakeDueTimers() {
  dueTimers_.clear();
  // The heap keeps the earliest deadline in front, so a frame with nothing due costs one
  // comparison. Entries of disposed routines have no match in Find and are just dropped, with the
  // stale count following.
  while (!timers_.empty() && timers_.front().until <= time_.GameTime()) {
    std::pop_heap(timers_.begin(), timers_.end(), kLater);
    const Waiting w = timers_.back();
    timers_.pop_back();
    if (Find(w.id)) {
      dueTimers_.push_back(w);
    } else {
      --staleTimers_;
    }
  }
  // A wait begun in this very frame (before this pass) still resumes no earlier than the next.
  size_t kept = 0;
  for (const Waiting& w : dueTimers_) {
    Entry& e = *Find(w.id);
    if (e.handle.promise().wait.suspendedFrame >= time_.FrameCount()) {
      timers_.push_back(w);
      std::push_heap(timers_.begin(), timers_.end(), kLater);
    } else {
      e.inTimers = false;
      dueTimers_[kept++] = w;
    }
  }
  dueTimers_.resize(kept);
  // Timers were popped by deadline, but the pass runs by start order: a routine started first goes
  // first even if its deadline was later.
  std::sort(dueTimers_.begin(), dueTimers_.end(), kEarlierStarted);
}

void Scheduler::Resume() {
  TakeDueTimers();
  pass_.clear();
  std::merge(polled_.begin(), polled_.end(), dueTimers_.begin(), dueTimers_.end(), std::back_inserter(pass_),
             kEarlierStarted);
  polled_.clear();
  resuming_ = true;
  for (const Waiting& w : pass_) {
    const Entry* e = Find(w.id);
    if (!e || e->stopped) continue;
    const uint32_t slot = SlotOf(w.id);
    if (!Due(e->handle.promise().wait)) {
      polled_.push_back(w);
    } else if (Step(slot)) {
      Park(slot, polled_);
    }
  }
  resuming_ = false;
  polled_.insert(polled_.end(), startedInPass_.begin(), startedInPass_.end());
  startedInPass_.clear();
}

bool Scheduler::Step(uint32_t slot) {
  entries_[slot].running = true;
  Routine::Handle h = entries_[slot].handle;
  h.resume();
  // The body may have started routines (entries_ may have moved): index again.
  Entry& e = entries_[slot];
  e.running = false;
  if (e.stopped || h.done()) {
    Dispose(slot);
    return false;
  }
  return true;
}

void Scheduler::Park(uint32_t slot, std::vector<Waiting>& polled) {
  Entry& e = entries_[slot];
  const RoutineWait& wait = e.handle.promise().wait;
  // The heap is ordered by game time, so waits on unscaled time cannot go in it and are polled.
  // The 0.0 is unused there, since Due reads the deadline from the promise.
  if (wait.kind != RoutineWait::Kind::Seconds) {
    polled.push_back({0.0, e.order, e.id});
    return;
  }
  timers_.push_back({wait.until, e.order, e.id});
  std::push_heap(timers_.begin(), timers_.end(), kLater);
  e.inTimers = true;
}

void Scheduler::Dispose(uint32_t slot) {
  Entry& e = entries_[slot];
  if (e.traced) {
    e.traced = false;
    auto node = traced_.extract(e.id);
    // Read before the stopped flag is set below, so a routine that ran to its end is recorded as
    // finished.
    node.mapped().emplace_back("ended", std::string(e.stopped ? "stopped" : "finished"));
    if (trace_ && trace_->On()) trace_->Emit("routine_stop", std::move(node.mapped()));
  }
  // StopSlot has already done this part for a stopped routine; doing it twice would miscount
  // running_ and unlink an entry that is no longer in its owner's list.
  if (!e.stopped) {
    e.stopped = true;
    --running_;
    UnlinkOwner(slot);
  }
  if (e.inTimers) ++staleTimers_;
  e.inTimers = false;
  e.id = 0;
  Routine::Handle h = std::exchange(e.handle, {});
  // Destroying a frame runs its locals' destructors, which may start or stop other routines; the
  // slot is already cleared so that re-entry finds nothing here, and is reused only afterwards.
  if (h) h.destroy();
  freeSlots_.push_back(slot);
  // With 64 stale entries, a queue of 127 is rebuilt (128 > 127) and one of 128 is not, so the
  // cost is spread over many disposals.
  if (staleTimers_ >= kPruneAtLeast && 2 * staleTimers_ > timers_.size()) PruneTimers();
}

void Scheduler::PruneTimers() {
  std::erase_if(timers_, [&](const Waiting& w) { return !Find(w.id); });
  std::make_heap(timers_.begin(), timers_.end(), kLater);
  staleTimers_ = 0;
}

}  // namespace engine
