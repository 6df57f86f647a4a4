/*
 * Replaces the global operator new and delete with versions that add the usable size of each block
 * to a running total and record the highest total reached. Release subtracts the size reported for
 * the same block, so additions and subtractions match. PeakAllocation takes the current total as
 * its baseline and restarts the peak from there. The peak is one global value, so opening a second
 * scope also resets the measurement of the first.
 */
#include "AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> gInUse{0};
std::atomic<size_t> gPeak{0};

void Count(void* p) {
  // fetch_add returns the total before this block, so the size is added once more to get the total
  // after it.
  const size_t now = gInUse.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  size_t peak = gPeak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop also ends when another thread has stored a higher
  // value.
  while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void* Allocate(size_t size) {
  // malloc(0) may return null, which AllocateOrThrow would take for exhausted memory.
  void* p = std::malloc(size ? size : 1);
  if (p) Count(p);
  return p;
}

void Release(void* p) {
  if (!p) return;
  gInUse.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

void* AllocateOrThrow(size_t size) {
  void* p = Allocate(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void* AllocateAligned(size_t size, std::align_val_t alignment) {
  const auto align = static_cast<size_t>(alignment);
  // The size is rounded up to a multiple of the alignment: 100 bytes at 64 become 128.
  void* p = std::aligned_alloc(align, (size + align - 1) / align * align);
  if (!p) throw std::bad_alloc();
  Count(p);
  return p;
}
}  // namespace

void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void* operator new(size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { Release(p); }

namespace game::test {

PeakAllocation::PeakAllocation() : baseline_(gInUse.load()) { gPeak.store(baseline_); }

size_t PeakAllocation::Bytes() const {
  const size_t peak = gPeak.load();
  // A later scope may have reset the peak below this baseline, and the unsigned difference would
  // then wrap.
  return peak > baseline_ ? peak - baseline_ : 0;
}

}  // namespace game::test
