#pragma once
// Counts the bytes this test program holds on the heap (operator new is replaced for the whole
// program), to bound what a piece of work costs at its peak, and can make allocations fail past
// a budget, as a machine out of memory would.

#include <cstddef>

namespace testing_support {

class AllocationMeter {
 public:
  // Starts measuring from what is held now.
  AllocationMeter();
  ~AllocationMeter();
  // The most held at once since the start, beyond what was held then.
  size_t PeakBytes() const;
  // Until the meter ends, an allocation that would hold more than `bytes` beyond the start throws
  // std::bad_alloc.
  void FailAbove(size_t bytes);

 private:
  size_t start_;
};

}  // namespace testing_support
