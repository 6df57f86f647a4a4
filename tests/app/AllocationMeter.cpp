/*
 * Replaces the global operator new and delete to keep a running total of heap bytes, its peak and
 * a limit. Allocate and Free do the counting, and AllocationMeter reads the totals relative to its
 * start. Peak and limit are shared by the whole program, so meters are meant to be used one at a
 * time.
 */
#include "AllocationMeter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> held{0};
std::atomic<size_t> peak{0};
std::atomic<size_t> limit{static_cast<size_t>(-1)};

void* Allocate(size_t size) {
  // malloc(0) may return null, which would look like a failure.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  const size_t now = held += malloc_usable_size(p);
  // The bytes are counted before the check, so a refusal has to take them off again.
  if (now > limit.load()) {
    held -= malloc_usable_size(p);
    std::free(p);
    throw std::bad_alloc();
  }
  // A failed exchange reloads `seen`, so the loop ends once another thread has stored a higher
  // peak.
  for (size_t seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
  }
  return p;
}

void Free(void* p) {
  if (!p) return;
  held -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }
// The nothrow forms too (std::stable_sort's buffer uses them): a pair left to the runtime would
// free through this file what it allocated elsewhere.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

namespace testing_support {

AllocationMeter::AllocationMeter() : start_(held.load()) { peak = start_; }
AllocationMeter::~AllocationMeter() { limit = static_cast<size_t>(-1); }
size_t AllocationMeter::PeakBytes() const { return peak.load() - start_; }
void AllocationMeter::FailAbove(size_t bytes) { limit = start_ + bytes; }

}  // namespace testing_support
